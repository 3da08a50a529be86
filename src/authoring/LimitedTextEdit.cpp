/*
 * Keeps a plain text box at most m_limit characters long. Each way text can come in, key presses,
 * input method commits, and paste or drop, is measured against room(), which counts the current
 * selection as freed; when fitted_text returns less than the incoming text, only that part is
 * inserted. A textChanged connection then cuts anything set another way down to the limit.
 */
#include "authoring/LimitedTextEdit.h"

#include "authoring/ScenarioRules.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// What the text box itself would type for this key; Ctrl+V and the like are shortcuts.
bool types_text(const QKeyEvent* event) {
    const QString text = event->text();
    // Ctrl and Meta combinations are left to the base class as shortcuts; only printable text or a
    // tab counts as typing.
    return !event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier) &&
           !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}
} // namespace

LimitedTextEdit::LimitedTextEdit(int limit, QWidget* parent)
    : QPlainTextEdit(parent), m_limit(limit) {
    // Text that arrives some other way (set from a stored row) loses its end.
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::cut_to_limit);
}

int LimitedTextEdit::length() const {
    // An empty document reports a character count of 1, so its length is 0.
    return document()->characterCount() - 1; // the last paragraph's end is not text
}

int LimitedTextEdit::room() const {
    const QTextCursor c = textCursor();
    // With a limit of 10, a length of 9 and 3 characters selected, the room is 4.
    return m_limit - length() + (c.selectionEnd() - c.selectionStart());
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    if (types_text(event)) {
        const QString fitted = authoring::fitted_text(event->text(), room());
        // Text that fits goes to the base class unchanged; otherwise the part that fits is
        // inserted here, and when nothing fits the key is swallowed so the cursor does not move.
        if (fitted.size() < event->text().size()) {
            if (!fitted.isEmpty())
                insertPlainText(fitted);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString fitted = authoring::fitted_text(event->commitString(), room());
    if (fitted.size() == event->commitString().size())
        return QPlainTextEdit::inputMethodEvent(event);
    // A copy keeps the preedit text and attributes and replaces only the committed text with what
    // fits.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    const QString text = source->text();
    const QString fitted = authoring::fitted_text(text, room());
    if (fitted.size() == text.size())
        return QPlainTextEdit::insertFromMimeData(source);
    // Only the plain text of the source survives in the cut copy.
    QMimeData cut;
    cut.setText(fitted);
    QPlainTextEdit::insertFromMimeData(&cut);
}

void LimitedTextEdit::cut_to_limit() {
    if (length() <= m_limit)
        return;
    // With a limit of 5 and a length of 8, the text from position 5 to the end is removed. The
    // removal changes the text again, but that second call finds the length within the limit and
    // returns.
    QTextCursor rest(document());
    rest.setPosition(m_limit);
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rest.removeSelectedText();
}
