#include "platform/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QQueue>
#include <QTextDocument>

namespace platform {

namespace {

struct Script {
    bool on = false;
    QQueue<int> messages;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> files;
    QQueue<bool> prints;
    QQueue<std::function<void(QDialog*)>> modals;
    QList<ShownDialog> shown;
};

Script& script() {
    static Script s;
    return s;
}

const char* picture_filter = "Pictures (*.jpg *.jpeg *.bmp *.png *.gif);;All files (*)";

int default_button(int buttons) {
    for (int b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            return b;
    return Ok;
}

QString button_name(int b) {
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

// Messages carry names from the file system (group folders, files): shown as typed, a
// name such as "<h1>Big" must never turn into markup.
void make_message_box(QMessageBox& box, const QString& caption, const QString& text, MsgIcon icon,
                      int buttons) {
    QMessageBox::StandardButtons qt_buttons;
    if (buttons & Ok)
        qt_buttons |= QMessageBox::Ok;
    if (buttons & Cancel)
        qt_buttons |= QMessageBox::Cancel;
    if (buttons & Yes)
        qt_buttons |= QMessageBox::Yes;
    if (buttons & No)
        qt_buttons |= QMessageBox::No;
    box.setIcon(qt_icon(icon));
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(qt_buttons);
}

bool renders_markup(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label && (label->textFormat() == Qt::RichText ||
                     (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())));
}

int run_message_box(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                    int buttons) {
    QMessageBox box(parent);
    make_message_box(box, caption, text, icon, buttons);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }
}

template <typename T> T take_or(QQueue<T>& queue, T fallback) {
    return queue.isEmpty() ? fallback : queue.dequeue();
}

QString scripted_file(const QString& kind, const QString& caption, const QString& text) {
    const QString path = take_or(script().files, QString());
    script().shown << ShownDialog{kind, caption, text, MsgIcon::None, 0, path};
    return path;
}

} // namespace

int Dialogs::message(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                     int buttons) {
    if (!script().on)
        return run_message_box(parent, caption, text, icon, buttons);
    const int answer = take_or(script().messages, default_button(buttons));
    QMessageBox box(parent);
    make_message_box(box, caption, text, icon, buttons);
    script().shown << ShownDialog{"message",
                                  caption,
                                  text,
                                  icon,
                                  buttons,
                                  button_name(answer),
                                  renders_markup(box),
                                  parent ? parent->window()->objectName() : QString()};
    return answer;
}

std::optional<QString> Dialogs::input(QWidget* parent, const QString& caption,
                                      const QString& prompt, const QString& value) {
    if (!script().on) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }
    const auto answer = take_or(script().inputs, std::optional<QString>());
    script().shown << ShownDialog{"input",       caption, prompt,
                                  MsgIcon::None, 0,       answer.value_or(QString())};
    return answer;
}

QString Dialogs::open_picture(QWidget* parent, const QString& caption, const QString& folder) {
    if (script().on)
        return scripted_file("open", caption, folder);
    return QFileDialog::getOpenFileName(parent, caption, folder,
                                        QString::fromLatin1(picture_filter));
}

QString Dialogs::save_picture(QWidget* parent, const QString& caption, const QString& path) {
    return save_file(parent, caption, path, QString::fromLatin1(picture_filter));
}

QString Dialogs::save_file(QWidget* parent, const QString& caption, const QString& path,
                           const QString& filter) {
    if (script().on)
        return scripted_file("save", caption, path);
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString Dialogs::choose_folder(QWidget* parent, const QString& caption, const QString& folder) {
    if (script().on)
        return scripted_file("folder", caption, folder);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

bool Dialogs::print(const QString& output, const std::function<bool()>& dialog) {
    if (!script().on)
        return dialog();
    const bool accepted = take_or(script().prints, false);
    script().shown << ShownDialog{
        "print", QStringLiteral("Print"), output, MsgIcon::None, 0, accepted ? "Ok" : "Cancel"};
    return accepted;
}

int Dialogs::show_modal(QDialog* dialog) {
    if (!script().on)
        return dialog->exec();
    script().shown << ShownDialog{
        "modal", dialog->windowTitle(), dialog->objectName(), MsgIcon::None, 0, QString()};
    auto handler = take_or(script().modals, std::function<void(QDialog*)>());
    dialog->setResult(QDialog::Rejected);
    // Modal as exec() makes it, so the other windows are blocked while it shows.
    const bool was_modal = dialog->testAttribute(Qt::WA_ShowModal);
    dialog->setAttribute(Qt::WA_ShowModal, true);
    dialog->show();
    if (handler)
        handler(dialog);
    if (dialog->isVisible())
        dialog->close();
    dialog->setAttribute(Qt::WA_ShowModal, was_modal);
    return dialog->result();
}

void Dialogs::set_scripted(bool on) {
    script().on = on;
}
bool Dialogs::scripted() {
    return script().on;
}
void Dialogs::answer_message(int button) {
    script().messages.enqueue(button);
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
    QList<ShownDialog> result;
    for (const ShownDialog& d : script().shown)
        if (d.kind == kind)
            result << d;
    return result;
}

void Dialogs::clear() {
    Script& s = script();
    const bool on = s.on;
    s = Script{};
    s.on = on;
}

} // namespace platform
