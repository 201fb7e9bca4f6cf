// The tokens of a filter text. Internal to the data layer.
#pragma once

#include "platform/db/filter_tree.h"

#include <QString>
#include <vector>

namespace vem::db::detail {

enum class TokenKind {
    End,        //!< after the last token; its position is just past the last non-blank
    Word,       //!< a bare name or keyword (AND, OR, XOR, NOT)
    QuotedName, //!< a column name in double quotes
    Text,       //!< a text literal in single quotes
    Number,     //!< a number literal
    Open,       //!< (
    Close,      //!< )
    Operator,   //!< = <> < > <= >=
};

struct Token {
    TokenKind kind = TokenKind::End;
    qsizetype position = 0; //!< index of its first character in the text
    QString source;         //!< as written
    QString value;          //!< Word, QuotedName: the name; Text: the text, '' made one quote
    double number = 0;      //!< Number
    RelOp op = RelOp::Equal; //!< Operator

    //! A bare word that is the keyword `keyword` in any letter case.
    bool isKeyword(QLatin1StringView keyword) const
    {
        return kind == TokenKind::Word && value.compare(keyword, Qt::CaseInsensitive) == 0;
    }
};

//! The tokens of `text`, ending with an End token; throws FilterError on an unterminated
//! quote, a number out of range or a character that starts no token.
std::vector<Token> tokenizeFilter(const QString& text);

//! " at character N", counting from 1, for the messages of FilterError.
QString atCharacter(qsizetype position);

} // namespace vem::db::detail
