/*
 * Puts up the program's message boxes, text and password prompts, file and folder choosers, print
 * and other modal dialogs. Each goes over the window the user is working in and takes on its
 * stay-on-top flag. A single Script holds a scripted mode. While it is on, each call takes its
 * answer from a per-kind queue filled by the answer_ functions, falling back to a default when the
 * queue is empty. Each call also appends a ShownDialog record that shown and shown_of read back.
 * Message boxes and modal dialogs can instead be driven by a handler while shown modally without
 * exec.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QWindow>

namespace platform {

namespace {

// A queued answer to a message box: a button, or a handler that drives the real box.
struct MessageAnswer {
    // One of the Ok, Cancel, Yes, No values, used when drive is empty.
    int button = 0;
    std::function<void(QDialog*)> drive;
};

// Scripted-mode state: one first-in, first-out queue of answers per dialog kind, plus the record
// of every dialog met while scripted.
struct Script {
    bool on = false;
    QQueue<MessageAnswer> messages;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> files;
    QQueue<bool> prints;
    QQueue<std::function<void(QDialog*)>> modals;
    QList<ShownDialog> shown;
};

// One Script for the whole program, made on first use.
Script& script() {
    static Script s;
    return s;
}

const char* picture_filter = "Pictures (*.jpg *.jpeg *.bmp *.png *.gif);;All files (*)";

// Looks in the order Ok, Yes, No, Cancel, and falls back to Ok when no known bit is set. Yes|No
// gives Yes.
int first_button(int buttons) {
    for (int b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            return b;
    return Ok;
}

int default_of(int buttons, int asked) {
    // A default not among the buttons falls back to the first one, so asking Cancel of Yes|No
    // gives Yes.
    return (asked & buttons) ? asked : first_button(buttons);
}

// Yes and No decide what is written: such a box has no answer for Escape or its close
// box, unless it also offers Cancel.
bool decisive(int buttons) {
    // Yes|No is decisive; Yes|No|Cancel is not.
    return (buttons & Yes) && (buttons & No) && !(buttons & Cancel);
}

QMessageBox::StandardButton qt_button(int b) {
    switch (b) {
    case Ok:
        return QMessageBox::Ok;
    case Cancel:
        return QMessageBox::Cancel;
    case Yes:
        return QMessageBox::Yes;
    case No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

int our_button(int qt) {
    // Any other Qt button maps to 0, the no-answer value.
    switch (qt) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Cancel:
        return Cancel;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    }
    return 0;
}

QString button_name(int b) {
    // Used for the recorded answer; 0 gives an empty name.
    switch (b) {
    case Ok:
        return QStringLiteral("Ok");
    case Cancel:
        return QStringLiteral("Cancel");
    case Yes:
        return QStringLiteral("Yes");
    case No:
        return QStringLiteral("No");
    }
    return QString();
}

QMessageBox::Icon qt_icon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a dialog belongs to: the one the user is working in. A window that is
// hidden (the main window while a working window stands in for it) would leave the
// dialog under whatever is on the screen.
QWidget* owner_for(QWidget* asked) {
    // The active modal dialog comes first, then the active window, then the asked widget's window
    // if it is visible.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* window = asked ? asked->window() : nullptr;
    if (window && window->isVisible())
        return window;
    // Nothing is active (the program is in the background): the frontmost visible window,
    // one that stays on top first, as it would cover the others.
    QWidget* visible = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Skips popups and tooltips. A visible stay-on-top window wins at once; otherwise the
        // first visible window in the list is kept.
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return w;
        visible = visible ? visible : w;
    }
    // With no visible window at all, the asked widget's window is returned, hidden or null.
    return visible ? visible : window;
}

QString name_of(const QWidget* owner) {
    // Recorded so a test can tell which window a dialog sat over; empty for no owner.
    return owner ? owner->window()->objectName() : QString();
}

// A dialog over a window that stays on top must stay on top too, or that window covers it.
void dress_dialog(QDialog& dialog, const QWidget* owner) {
    // Only the stay-on-top flag is taken from the owner's window.
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Names from the file system may run to 255 characters without a space; a label breaks
// lines only between words, so such a run would make the box wider than the screen.
// Every so many characters of a long run get an invisible break opportunity.
QString breakable(const QString& text) {
    constexpr int longest_run = 40;
    QString out;
    out.reserve(text.size() + text.size() / longest_run);
    // Works in grapheme clusters, so no break lands between a character and its combining marks or
    // inside a surrogate pair.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int run = 0;
    int from = 0;
    // toNextBoundary returns -1 after the last boundary, which ends the loop. Empty text gives
    // empty output.
    for (int to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(from, to - from);
        const bool space = cluster.front().isSpace();
        // After 40 non-space clusters in a row, a zero-width space goes before the next one. A
        // 100-letter name without spaces gets breaks after letters 40 and 80.
        if (!space && run == longest_run) {
            out += QChar(0x200B); // zero-width space
            run = 0;
        }
        // A space cluster, judged by its first code unit, resets the count, since the label can
        // break there.
        run = space ? 0 : run + 1;
        out += cluster;
        from = to;
    }
    return out;
}

// The program's message box: a Yes/No box takes no Escape and no close.
class MessageBox final : public QMessageBox {
public:
    // Whether the box is decisive is worked out once, from the buttons it offers.
    MessageBox(QWidget* owner, int buttons) : QMessageBox(owner), m_decisive(decisive(buttons)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Escape, as QKeySequence::Cancel, is swallowed, so a decisive box cannot close without
        // Yes or No.
        if (m_decisive && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // Close requests, including the window manager's, are refused as well.
        if (m_decisive) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_decisive;
};

// Messages carry names from the file system (group folders, files): shown as typed, a
// name such as "<h1>Big" must never turn into markup.
void make_message_box(QMessageBox& box, const QString& caption, const QString& text, MsgIcon icon,
                      int buttons, int default_button) {
    QMessageBox::StandardButtons qt_buttons;
    // Only Ok, Cancel, Yes and No are mapped; other bits are ignored.
    for (int b : {Ok, Cancel, Yes, No})
        if (buttons & b)
            qt_buttons |= qt_button(b);
    box.setIcon(qt_icon(icon));
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(breakable(text));
    box.setStandardButtons(qt_buttons);
    box.setDefaultButton(qt_button(default_button));
    // With its close box gone, a decisive box offers only its buttons as a way out.
    if (decisive(buttons))
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
}

bool renders_markup(const QMessageBox& box) {
    // Finds QMessageBox's own text label by its object name; no such label counts as no markup.
    // AutoText counts as markup only when Qt::mightBeRichText takes the text for rich text.
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label && (label->textFormat() == Qt::RichText ||
                     (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())));
}

int answer_of(const QMessageBox& box) {
    // 0 when the box closed without a button, or with a button other than the four.
    return box.clickedButton() ? our_button(box.standardButton(box.clickedButton())) : 0;
}

int run_message_box(QMessageBox& box, int buttons) {
    // exec blocks until the box closes. Without a button, the answer is Cancel if it is offered,
    // else No, else Ok, so Escape on an Ok|Cancel box gives Cancel.
    box.exec();
    if (const int answer = answer_of(box))
        return answer;
    // Closed without a button: Escape or the close box where they answer.
    return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
}

// Shown as exec() shows it, so the other windows are blocked, without waiting for it.
class ShownModal {
public:
    explicit ShownModal(QDialog* dialog)
        : m_dialog(dialog), m_was_modal(dialog->testAttribute(Qt::WA_ShowModal)) {
        // With WA_ShowModal set before show, the other windows are blocked as exec would block
        // them, but control returns at once so a handler can act. The destructor restores the
        // attribute and does not hide the dialog.
        m_dialog->setAttribute(Qt::WA_ShowModal, true);
        m_dialog->show();
    }
    ~ShownModal() { m_dialog->setAttribute(Qt::WA_ShowModal, m_was_modal); }
    ShownModal(const ShownModal&) = delete;
    ShownModal& operator=(const ShownModal&) = delete;

private:
    QDialog* m_dialog;
    bool m_was_modal;
};

int drive_message_box(QMessageBox& box, const std::function<void(QDialog*)>& drive) {
    ShownModal shown(&box);
    drive(&box);
    // The answer counts only if the driver closed the box; a box still open afterwards gives 0.
    // The box is hidden either way.
    const int answer = box.isVisible() ? 0 : answer_of(box);
    box.hide();
    return answer;
}

template <typename T> T take_or(QQueue<T>& queue, T fallback) {
    // An empty queue gives the fallback, so a dialog with nothing queued still gets an answer in
    // scripted mode.
    return queue.isEmpty() ? fallback : queue.dequeue();
}

QString scripted_file(const QString& kind, QWidget* owner, const QString& caption,
                      const QString& text) {
    // With no queued path the answer is empty, as a cancelled file dialog returns.
    const QString path = take_or(script().files, QString());
    script().shown << ShownDialog{kind, caption, text,  MsgIcon::None,
                                  0,    path,    false, name_of(owner)};
    return path;
}

QString run_file_dialog(QWidget* owner, QFileDialog::AcceptMode mode, QFileDialog::FileMode files,
                        const QString& caption, const QString& path, const QString& filter) {
    QFileDialog dialog(owner, caption, path, filter);
    dress_dialog(dialog, owner);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(files);
    if (files == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // Cancel, or an accept with nothing chosen, gives an empty path; otherwise the first chosen
    // path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

int Dialogs::message(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                     int buttons, int default_button) {
    default_button = default_of(buttons, default_button);
    QWidget* owner = owner_for(parent);
    MessageBox box(owner, buttons);
    make_message_box(box, caption, text, icon, buttons, default_button);
    dress_dialog(box, owner);
    // The box is built and dressed in both modes, so a scripted run records the real box's default
    // and whether it would render markup.
    if (!script().on)
        return run_message_box(box, buttons);
    const MessageAnswer queued =
        take_or(script().messages, MessageAnswer{first_button(buttons), {}});
    const int answer = queued.drive ? drive_message_box(box, queued.drive) : queued.button;
    // The answer is recorded by name; 0 is recorded as empty.
    script().shown << ShownDialog{
        "message",           caption,        text,          icon, buttons, button_name(answer),
        renders_markup(box), name_of(owner), default_button};
    return answer;
}

namespace {

// The input box's own dialog, in the owner's dress; none when cancelled.
std::optional<QString> ask_text(QWidget* owner, const QString& caption, const QString& prompt,
                                const QString& value, QLineEdit::EchoMode echo) {
    QInputDialog dialog(owner);
    dress_dialog(dialog, owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(value);
    // Any result other than Accepted counts as cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

std::optional<QString> Dialogs::input(QWidget* parent, const QString& caption,
                                      const QString& prompt, const QString& value) {
    QWidget* owner = owner_for(parent);
    if (!script().on)
        return ask_text(owner, caption, prompt, value, QLineEdit::Normal);
    // With nothing queued, input answers as cancelled, and the record then holds an empty answer.
    const auto answer = take_or(script().inputs, std::optional<QString>());
    script().shown << ShownDialog{
        "input", caption,       prompt, MsgIcon::None, 0, answer.value_or(QString()),
        false,   name_of(owner)};
    return answer;
}

std::optional<QString> Dialogs::password(QWidget* parent, const QString& caption,
                                         const QString& prompt) {
    QWidget* owner = owner_for(parent);
    if (!script().on)
        return ask_text(owner, caption, prompt, {}, QLineEdit::Password);
    const auto answer = take_or(script().inputs, std::optional<QString>());
    // The record holds only Ok or Cancel, never the text given.
    script().shown << ShownDialog{
        "password", caption,
        prompt,     MsgIcon::None,
        0,          answer ? QStringLiteral("Ok") : QStringLiteral("Cancel"),
        false,      name_of(owner)};
    return answer;
}

QString Dialogs::open_picture(QWidget* parent, const QString& caption, const QString& folder) {
    QWidget* owner = owner_for(parent);
    // In scripted mode the folder asked for is recorded and the queued path returned, without
    // anything being shown.
    if (script().on)
        return scripted_file("open", owner, caption, folder);
    return run_file_dialog(owner, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, caption,
                           folder, QString::fromLatin1(picture_filter));
}

QString Dialogs::save_picture(QWidget* parent, const QString& caption, const QString& path) {
    // Goes through save_file with the picture filter, so it is scripted and recorded as a save.
    return save_file(parent, caption, path, QString::fromLatin1(picture_filter));
}

QString Dialogs::save_file(QWidget* parent, const QString& caption, const QString& path,
                           const QString& filter) {
    QWidget* owner = owner_for(parent);
    if (script().on)
        return scripted_file("save", owner, caption, path);
    return run_file_dialog(owner, QFileDialog::AcceptSave, QFileDialog::AnyFile, caption, path,
                           filter);
}

QString Dialogs::open_file(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) {
    QWidget* owner = owner_for(parent);
    if (script().on)
        return scripted_file("open", owner, caption, folder);
    return run_file_dialog(owner, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, caption,
                           folder, filter);
}

QString Dialogs::choose_folder(QWidget* parent, const QString& caption, const QString& folder) {
    QWidget* owner = owner_for(parent);
    if (script().on)
        return scripted_file("folder", owner, caption, folder);
    return run_file_dialog(owner, QFileDialog::AcceptOpen, QFileDialog::Directory, caption, folder,
                           QString());
}

bool Dialogs::print(const QString& output, const std::function<bool()>& dialog) {
    // Outside scripted mode the caller's own dialog function decides. With nothing queued, a
    // scripted print answers as cancelled.
    if (!script().on)
        return dialog();
    const bool accepted = take_or(script().prints, false);
    script().shown << ShownDialog{"print", QStringLiteral("Print"),   output, MsgIcon::None,
                                  0,       accepted ? "Ok" : "Cancel"};
    return accepted;
}

int Dialogs::show_modal(QDialog* dialog) {
    // A window of its own (no parent) still belongs to the one that opened it: the window
    // manager keeps it above that one, and minimises and restores them together.
    QWidget* owner = owner_for(nullptr);
    // Applies only to a dialog without a parent, and a dialog is never made its own transient
    // parent.
    if (!dialog->parentWidget() && owner && owner != dialog) {
        // winId creates the native window, so windowHandle is not null when the transient parent
        // is set.
        dialog->winId();
        dialog->windowHandle()->setTransientParent(owner->windowHandle());
    }
    if (!script().on)
        return dialog->exec();
    // The dialog's object name goes into the record's text field.
    script().shown << ShownDialog{
        "modal", dialog->windowTitle(), dialog->objectName(), MsgIcon::None, 0, QString(),
        false,   name_of(owner)};
    auto handler = take_or(script().modals, std::function<void(QDialog*)>());
    // The result is set to Rejected first, so a handler that neither accepts nor rejects leaves
    // the dialog Rejected.
    dialog->setResult(QDialog::Rejected);
    ShownModal shown(dialog);
    // The handler runs on the visible dialog and may accept, reject or close it.
    if (handler)
        handler(dialog);
    // A dialog the handler left open is closed before the result is read.
    if (dialog->isVisible())
        dialog->close();
    return dialog->result();
}

void Dialogs::set_scripted(bool on) {
    script().on = on;
}
bool Dialogs::scripted() {
    return script().on;
}
void Dialogs::answer_message(int button) {
    // Each answer_ call queues one answer, taken by the next dialog of that kind in order.
    script().messages.enqueue({button, {}});
}
void Dialogs::answer_message_by(std::function<void(QDialog*)> handler) {
    script().messages.enqueue({0, std::move(handler)});
}
void Dialogs::answer_input(std::optional<QString> value) {
    script().inputs.enqueue(value);
}
void Dialogs::answer_file(const QString& path) {
    script().files.enqueue(path);
}
void Dialogs::answer_print(bool accepted) {
    script().prints.enqueue(accepted);
}
void Dialogs::answer_modal(std::function<void(QDialog*)> handler) {
    script().modals.enqueue(std::move(handler));
}
const QList<ShownDialog>& Dialogs::shown() {
    return script().shown;
}

QList<ShownDialog> Dialogs::shown_of(const QString& kind) {
    // Copies of the records of one kind, in the order the dialogs were met.
    QList<ShownDialog> result;
    for (const ShownDialog& d : script().shown)
        if (d.kind == kind)
            result << d;
    return result;
}

void Dialogs::clear() {
    Script& s = script();
    // Every queue and record is dropped, but scripted mode stays as it was.
    const bool on = s.on;
    s = Script{};
    s.on = on;
}

} // namespace platform
