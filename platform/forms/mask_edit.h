// A line edit with an edit mask of fixed places: amounts, dates, times, tax and account numbers.
#pragma once

#include <QLineEdit>
#include <vector>

namespace vem::forms {

//! An edit of fixed width whose text is laid out by a mask "FORMAT;SAVE;BLANK":
//! - FORMAT: `9` is a place for one optional digit; every other character is a literal that
//!   stands in its position and cannot be overwritten ("999999999,99", "9999.99.99", "99:99").
//! - SAVE: "0" leaves the literals out of text(); anything else, or no field, keeps them.
//! - BLANK: the character shown in an unfilled place ("_" or " "); no field shows a blank.
//! An empty mask makes a plain line edit.
//!
//! The edit always holds exactly one character per FORMAT position and types over (never
//! inserts, never shifts):
//! - a digit typed goes into the first place at or after the caret, skipping literals, and
//!   the caret moves behind it; a blank typed empties that place the same way; with no place
//!   left the key is refused;
//! - a literal typed (the "," of an amount) moves the caret behind the next such literal at or
//!   after the caret; anything else (a letter, a second ",") is refused and changes nothing;
//! - a selection is emptied before an accepted key is typed; Backspace empties the place
//!   before the caret and moves the caret onto it, Delete empties the place at or after the
//!   caret and moves the caret behind it (both over literals); cut and paste follow
//!   the same rules (pasted text is typed character by character, refused ones skipped).
//! So typing "12,5" into "999999999,99" gives "12       ,5 ": the digits are not moved to the
//! comma, and the gap reads as blanks; a right-aligned amount is typed with leading blanks or
//! after placing the caret.
class MaskEdit : public QLineEdit {
    Q_OBJECT
    // The value that property readers (item delegates, mappers) see is the saved text.
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    explicit MaskEdit(const QString& editMask, QWidget* parent = nullptr);

    //! Sets the mask; the current text is placed into the new layout as setText() does.
    void setEditMask(const QString& editMask);
    const QString& editMask() const { return m_mask; }
    bool isMasked() const { return !m_format.isEmpty(); }

    //! The text the program reads: one character per position, unfilled places as blanks (" "),
    //! literals included unless SAVE is "0". An untouched "999999999,99;1;_" reads
    //! "         ,  ", which trims to ",".
    QString text() const;
    //! The text as shown, unfilled places in the BLANK character ("_________,__").
    QString editText() const { return QLineEdit::text(); }

public Q_SLOTS:
    //! Places `text` position by position: character i goes to position i (with SAVE "0", to
    //! place i), so any text read from text() sets back the same value. At a literal position
    //! the character is skipped and the literal stays; a place given anything but a digit
    //! stays unfilled (a blank included); a short text leaves the rest unfilled, a long one is cut.
    //! ("          0,125" in "99999999999,99" reads "          0,12".) Caret at the start.
    void setText(const QString& text);
    //! Empties every place.
    void clear() { setText(QString()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool isPlace(int i) const { return m_places[size_t(i)]; }
    int nextPlace(int from) const;
    int previousPlace(int before) const;
    QString placed(const QString& text) const;
    QString saved(const QString& shown, int from, int to) const;
    void show(const QString& shown, int caret);
    void clearRange(QString& shown, int from, int to) const;
    bool accepts(const QString& shown, QChar c, int caret) const;
    bool typeInto(QString& shown, QChar c, int& caret) const;
    void typeText(const QString& typed);
    void eraseSelection();
    void backspaceKey();
    void deleteKey();
    void copySelection() const;
    void cutSelection();
    void pasteClipboard();
    void foreignChange(const QString& shownNow);

    QString m_mask;
    QString m_format;          // FORMAT part; empty: no mask
    std::vector<bool> m_places; // per FORMAT position: a digit place
    bool m_saveLiterals = true;
    QChar m_blank = u' ';
    QString m_shown; // what QLineEdit holds while masked
    bool m_inBaseKey = false;
};

} // namespace vem::forms
