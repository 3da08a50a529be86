#pragma once

class CustomKeyEditor;
class QuestionListWindow;
class ScenarioTestWindow;
class ScenarioWizard;

namespace authoring {

// The question list opens the wizard for its scenario questions; the wizard opens the
// custom key editor for a new key and previews in the scenario test window, which gives
// the screen back to the wizard when it closes; a stored question is listed by name.
void link_scenario_windows(QuestionListWindow& list, ScenarioWizard& wizard,
                           CustomKeyEditor& editor, ScenarioTestWindow& runner);

} // namespace authoring
