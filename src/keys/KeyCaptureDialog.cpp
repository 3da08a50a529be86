/*
 * Shows a modal, stay-on-top window in which the user presses a combination of keys. While it is
 * shown it takes the keyboard through its KeyFilter, feeds each stroke to a keys::KeyCapture, and
 * puts the capture's selection and note into two labels. The label lblSelected is the state the
 * steps share: set_selection fills it before the window is shown, showEvent starts the capture
 * from it, and done reads it back to emit combinationChosen before it emits closed.
 */
#include "keys/KeyCaptureDialog.h"

#include "keys/DesktopKeys.h"
#include "keys/HeldKeyboard.h"
#include "platform/SystemKeys.h"

#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QLabel* wrapped_label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void set_colour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}
} // namespace

// m_keys is built with a callback into on_key, so strokes reach the capture only through this
// dialog.
KeyCaptureDialog::KeyCaptureDialog(QWidget* parent)
    // On top like the editor that opens it, or the editor would cover it.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_keys(this, [this](const platform::KeyStroke& s) { on_key(s); }) {
    setObjectName(QStringLiteral("frmKeycombo"));
    setWindowTitle(QStringLiteral("frmKeycombo"));
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    Label2 = wrapped_label(
        panel, "Label2",
        QStringLiteral("Press the key combination you wish to practice. You can use any  "
                       "combination of Ctrl+Alt+Shift + any key(s). When the user is prompted "
                       "with the custom key name they must press this combination of keys. "));
    Label4 = wrapped_label(panel, "Label4",
                           QStringLiteral("Keys to the right of Ctrl+Alt+Shift must be pressed "
                                          "in order. Ctrl+A+O is different than Ctrl+O+A. "));
    // While this label holds the no-selection text, done emits no combinationChosen.
    lblSelected = wrapped_label(panel, "lblSelected", keys::KeyCapture::no_selection());
    lblSelected->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(21);
    big.setBold(true);
    lblSelected->setFont(big);
    lblSelected->setMinimumHeight(40);
    set_colour(lblSelected, Qt::red);
    // Starts empty; show_selection fills it with the capture's note once capture begins.
    lblDesktop = wrapped_label(panel, "lblDesktop", QString());
    lblDesktop->setAlignment(Qt::AlignCenter);
    // Room for the note from the start: a window already shown does not grow for it.
    lblDesktop->setMinimumHeight(lblDesktop->fontMetrics().lineSpacing() * 3);
    Label5 = wrapped_label(
        panel, "Label5",
        QStringLiteral("If you make a mistake just release all keys and press again. When "
                       "satisfied close this window with \"X\" button above(top right)."));

    auto* inner = new QVBoxLayout(panel);
    for (QLabel* l : {Label2, Label4, lblSelected, lblDesktop, Label5})
        inner->addWidget(l);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(panel);
    // The width is fixed, and the word-wrapped labels break their lines to fit it.
    setFixedWidth(420);
}

KeyCaptureDialog::~KeyCaptureDialog() = default;

void KeyCaptureDialog::set_selection(const QString& combination) {
    lblSelected->setText(combination);
}

QString KeyCaptureDialog::selection() const {
    return lblSelected->text();
}

// Both labels come from the capture. The note also depends on whether the selection can be
// trained.
void KeyCaptureDialog::show_selection() {
    lblSelected->setText(m_capture.selection());
    lblDesktop->setText(keys::capture_note(m_capture.selection(), m_capture.trainable()));
}

void KeyCaptureDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a window restored from minimised. A
    // show during a capture would restart it. In either case the running capture carries on
    // untouched.
    if (event->spontaneous() || m_capturing)
        return;
    m_capturing = true;
    // The capture starts from whatever the label shows: the set_selection value or the
    // no-selection text. Only after that is the keyboard taken.
    m_capture.begin(lblSelected->text());
    show_selection();
    keys::take_keys(m_keys);
}

bool KeyCaptureDialog::event(QEvent* event) {
    // The keyboard can only be grabbed once the window is mapped and active.
    if (event->type() == QEvent::WindowActivate && m_capturing)
        platform::SystemKeys::off(this);
    return QDialog::event(event);
}

void KeyCaptureDialog::on_key(const platform::KeyStroke& stroke) {
    // KeyCapture::key reports whether the selection changed, and only then are the labels redrawn.
    if (m_capture.key(stroke))
        show_selection();
}

void KeyCaptureDialog::done(int result) {
    // m_capturing is cleared first, so a second done releases nothing and emits no second
    // combinationChosen.
    if (m_capturing) {
        m_capturing = false;
        keys::release_keyboard(m_keys);
        if (lblSelected->text() != keys::KeyCapture::no_selection())
            emit combinationChosen(lblSelected->text(), m_capture.trainable());
    }
    // closed follows on every call, after QDialog::done has finished the dialog.
    QDialog::done(result);
    emit closed();
}
