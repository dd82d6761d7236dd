#include "toolkit/fonts.h"

#include <QFont>

namespace sorinda {

void RegisterFontSubstitutes()
{
    QFont::insertSubstitution(UiFontFamily, "IPAPGothic");
    QFont::insertSubstitution(LabelFontFamily, "Liberation Sans");
}

}  // namespace sorinda
