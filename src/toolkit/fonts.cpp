#include "toolkit/fonts.h"

namespace sorinda {

void RegisterFontSubstitutes()
{
    QFont::insertSubstitution(UiFontFamily, "IPAPGothic");
    QFont::insertSubstitution(LabelFontFamily, "Liberation Sans");
}

QFont UiFont(int pixelSize)
{
    QFont font(QString::fromUtf8(UiFontFamily));
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace sorinda
