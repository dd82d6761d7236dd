#include "settings/password_edit.h"

#include <QStringEncoder>
#include <QValidator>

#include "core/settings/credential.h"
#include "toolkit/style_hints.h"

namespace sorinda {

namespace {

// Encodes straight into `utf8`: QString::toStdString would leave a QByteArray
// behind, unwiped.
void WriteUtf8(QStringView text, std::string& utf8)
{
    WipePassword(utf8.data(), utf8.size());
    QStringEncoder encoder(QStringEncoder::Utf8);
    utf8.resize(static_cast<std::size_t>(encoder.requiredSpace(text.size())));
    const char* const end = encoder.appendToBuffer(utf8.data(), text);
    utf8.resize(static_cast<std::size_t>(end - utf8.data()));
}

// Runs at every keystroke, over the whole text typed so far.
class Cp932Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        std::string utf8;
        const PasswordWiper wipe(utf8);
        WriteUtf8(input, utf8);
        return CanHoldKanriPass(utf8) ? Acceptable : Invalid;
    }
};

}  // namespace

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent)
{
    // Styles choose different mask characters.
    UseStyleHints(*this, {{QStyle::SH_LineEdit_PasswordCharacter, '*'}});
    setEchoMode(QLineEdit::Password);
    setValidator(new Cp932Validator(this));
    setMaxLength(MaxLength);
    EmptyWithRoom();
}

void TPasswordEdit::EmptyWithRoom()
{
    // A text that grows past its buffer moves to a larger one and frees the old
    // one unwiped, with every character typed so far: the box keeps room for
    // the longest text from the start. Unlike clear(), setText drops the undo
    // history, which records each character.
    QString room;
    room.reserve(MaxLength);
    setText(room);
}

void TPasswordEdit::ReadInto(std::string& utf8) const { WriteUtf8(text(), utf8); }

void TPasswordEdit::Wipe()
{
    // text() shares the box's own buffer, its one whole copy, which setText
    // would free unwiped. A capacity of 0 marks text the box does not own (a
    // literal), which is read-only.
    const QString held = text();
    if (held.capacity() > 0)
        WipePassword(const_cast<QChar*>(held.constData()),
                     static_cast<std::size_t>(held.size()) * sizeof(QChar));
    EmptyWithRoom();
}

}  // namespace sorinda

#include "password_edit.moc"
