#include "platform/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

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

int run_message_box(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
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
    QMessageBox box(qt_icon(icon), caption, text, qt_buttons, parent);
    // Messages quote names users typed; markup in them is shown, not rendered.
    box.setTextFormat(Qt::PlainText);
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
    script().shown << ShownDialog{"message", caption, text, icon, buttons, button_name(answer)};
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

bool Dialogs::print(QWidget* parent, QPrinter& printer) {
    if (!script().on) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    const bool accepted = take_or(script().prints, false);
    script().shown << ShownDialog{
        "print", QStringLiteral("Print"),   printer.outputFileName(), MsgIcon::None,
        0,       accepted ? "Ok" : "Cancel"};
    return accepted;
}

int Dialogs::show_modal(QDialog* dialog) {
    if (!script().on)
        return dialog->exec();
    script().shown << ShownDialog{
        "modal", dialog->windowTitle(), dialog->objectName(), MsgIcon::None, 0, QString()};
    auto handler = take_or(script().modals, std::function<void(QDialog*)>());
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    if (handler)
        handler(dialog);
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
