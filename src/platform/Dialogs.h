#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };

enum MsgButton { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };

// One dialog as it was put before the user, for tests to read back.
struct ShownDialog {
    QString kind; // "message", "input", "open", "save", "folder", "print" or "modal"
    QString caption;
    QString text; // message or prompt; object name for "modal"
    MsgIcon icon = MsgIcon::None;
    int buttons = 0;
    QString answer;
    bool rich_text = false; // "message": the box would render the text as markup
    QString parent = {};    // the object name of the window it opened over
    int default_button = 0; // "message": the button Enter presses
};

// The only code that opens message boxes, input boxes, file and print dialogs, and
// runs the program's own modal windows. In scripted mode (tests) nothing waits for a
// person: each call takes the next queued answer of its kind, or a default one (for a
// message box the first of Ok, Yes, No and Cancel it offers), and every dialog is
// recorded.
//
// A dialog opens over the window the user is working in (the active window, else the
// window it was asked for) and stays on top when that window does; a window of the
// program's own shown modally belongs to the window it opened over. A Yes/No box is
// answered by Yes or No only: Escape and its close box do nothing.
class Dialogs {
public:
    // `default_button` is the button Enter presses; 0 takes the first of Ok and Yes.
    // A confirmation that deletes gives No (or Cancel) here.
    static int message(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                       int buttons, int default_button = 0);
    static std::optional<QString> input(QWidget* parent, const QString& caption,
                                        const QString& prompt, const QString& value);
    // A password, typed hidden; none when cancelled. Scripted answers come from answer_input,
    // and what was typed is not recorded.
    static std::optional<QString> password(QWidget* parent, const QString& caption,
                                           const QString& prompt);
    static QString open_picture(QWidget* parent, const QString& caption, const QString& folder);
    static QString save_picture(QWidget* parent, const QString& caption, const QString& path);
    static QString save_file(QWidget* parent, const QString& caption, const QString& path,
                             const QString& filter);
    // An existing file to open, or empty when cancelled; scripted answers come from
    // answer_file.
    static QString open_file(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter);
    // An existing folder, or empty when cancelled; scripted answers come from answer_file.
    static QString choose_folder(QWidget* parent, const QString& caption, const QString& folder);
    // Whether to print to `output` (empty: to the printer); `dialog` shows the system's print
    // dialog and tells whether the user chose to print.
    static bool print(const QString& output, const std::function<bool()>& dialog);
    // Shows one of the program's own windows modally; returns QDialog's result.
    static int show_modal(QDialog* dialog);

    // Scripting for tests.
    static void set_scripted(bool on);
    static bool scripted();
    static void answer_message(int button);
    // The next message box is shown for real and the handler drives it (keys, clicks);
    // its answer is the button pressed, or 0 when the handler leaves it open.
    static void answer_message_by(std::function<void(QDialog*)> handler);
    static void answer_input(std::optional<QString> value);
    static void answer_file(const QString& path);
    static void answer_print(bool accepted);
    // The handler gets the window while it is shown and may drive it; a window still
    // open when the handler returns is closed as by its close box.
    static void answer_modal(std::function<void(QDialog*)> handler);
    static const QList<ShownDialog>& shown();
    static QList<ShownDialog> shown_of(const QString& kind);
    static void clear();
};

} // namespace platform
