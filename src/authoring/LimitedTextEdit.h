#pragma once

#include <QPlainTextEdit>

// A plain text box that holds at most `limit` characters. At the limit further typing is
// refused and the cursor stays where it is; a paste or drop is cut to what still fits and
// the cursor ends after it.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    LimitedTextEdit(int limit, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters that can still go in, the selection being replaced.
    int room() const;
    int length() const;
    void cut_to_limit();

    int m_limit;
};
