/*
 * Connects the custom key list, editor and capture dialog through Qt signals, so none of the three
 * calls another directly. A list request in custom key mode prepares the editor and shows it
 * modally. The editor's capture request seeds the capture dialog and shows it. The combination
 * chosen there goes back through set_combination.
 */
#include "authoring/CustomKeyWindows.h"

#include "authoring/CustomKeyEditor.h"
#include "authoring/QuestionListWindow.h"
#include "keys/KeyCaptureDialog.h"
#include "platform/Dialogs.h"

namespace authoring {

void link_custom_key_windows(QuestionListWindow& list, CustomKeyEditor& editor,
                             KeyCaptureDialog& capture) {
    // The list raises these signals in every mode, so each handler ignores them unless the mode is
    // CustomKeys.
    QObject::connect(&list, &QuestionListWindow::newRequested, &editor, [&editor](ListMode mode) {
        if (mode != ListMode::CustomKeys)
            return;
        // set_new or set_modify must run before show_modal so the editor knows which mode to fill
        // itself for when it appears.
        editor.set_new();
        platform::Dialogs::show_modal(&editor);
    });
    QObject::connect(&list, &QuestionListWindow::modifyRequested, &editor,
                     [&editor](ListMode mode, const QuestionRow& row) {
                         if (mode != ListMode::CustomKeys)
                             return;
                         editor.set_modify(row);
                         platform::Dialogs::show_modal(&editor);
                     });
    QObject::connect(&editor, &CustomKeyEditor::captureRequested, &capture,
                     [&capture](const QString& selection) {
                         capture.set_selection(selection);
                         platform::Dialogs::show_modal(&capture);
                     });
    QObject::connect(&capture, &KeyCaptureDialog::combinationChosen, &editor,
                     &CustomKeyEditor::set_combination);
}

} // namespace authoring
