/*
 * Connects the question list, the scenario wizard, the custom key editor and the scenario runner.
 * The wizard answers New and Modify from the list only in scenario mode, and it can ask for a new
 * custom key or a preview. When the runner closes during a preview the wizard is shown again, and
 * a saved question sets the list to name order.
 */
#include "authoring/ScenarioWindowLinks.h"

#include "authoring/CustomKeyEditor.h"
#include "authoring/QuestionListWindow.h"
#include "authoring/ScenarioWizard.h"
#include "platform/Dialogs.h"
#include "run/ScenarioQuestion.h"
#include "run/ScenarioTestWindow.h"

#include <QTimer>

namespace authoring {

void link_scenario_windows(QuestionListWindow& list, ScenarioWizard& wizard,
                           CustomKeyEditor& editor, ScenarioTestWindow& runner) {
    QObject::connect(&list, &QuestionListWindow::newRequested, &wizard, [&wizard](ListMode mode) {
        // Requests in custom key mode are left to other receivers.
        if (mode != ListMode::Scenarios)
            return;
        wizard.set_new();
        platform::Dialogs::show_modal(&wizard);
    });
    QObject::connect(&list, &QuestionListWindow::modifyRequested, &wizard,
                     [&wizard](ListMode mode, const QuestionRow& row) {
                         if (mode != ListMode::Scenarios)
                             return;
                         // The grid's id text becomes a number; a text that is not a number gives
                         // 0.
                         wizard.set_modify(row.id.toLongLong());
                         platform::Dialogs::show_modal(&wizard);
                     });
    QObject::connect(&wizard, &ScenarioWizard::newKeyRequested, &editor, [&editor] {
        editor.set_new();
        platform::Dialogs::show_modal(&editor);
    });
    QObject::connect(&wizard, &ScenarioWizard::previewRequested, &runner,
                     &ScenarioTestWindow::show_preview);
    // show_modal is queued to run after the runner's closed handling has returned.
    QObject::connect(&runner, &ScenarioTestWindow::closed, &wizard, [&wizard] {
        if (!wizard.previewing())
            return;
        // Not inside the runner's closing: the wizard runs its own modal loop.
        QTimer::singleShot(0, &wizard, [&wizard] { platform::Dialogs::show_modal(&wizard); });
    });
    // sort_by replaces any order chosen from the menu with the name order and refills.
    QObject::connect(&wizard, &ScenarioWizard::saved, &list,
                     [&list] { list.sort_by(QStringLiteral("displayname ASC")); });
}

} // namespace authoring
