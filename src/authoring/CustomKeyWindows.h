#pragma once

class CustomKeyEditor;
class KeyCaptureDialog;
class QuestionListWindow;

namespace authoring {

// Who opens whom among the custom key windows: New and Modify of the list (in custom
// key mode) open the editor modally, the editor's combination button opens the capture
// window modally, and the capture window's last combination goes back to the editor.
void link_custom_key_windows(QuestionListWindow& list, CustomKeyEditor& editor,
                             KeyCaptureDialog& capture);

} // namespace authoring
