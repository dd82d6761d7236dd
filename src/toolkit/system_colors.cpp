#include "toolkit/system_colors.h"

#include <QApplication>
#include <QPalette>

#include "core/base/color.h"

namespace sorinda {

void LoadSystemColorsFromPalette()
{
    const QPalette palette = QApplication::palette();
    auto rgb = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return static_cast<Rgb>(palette.color(group, role).rgb() & 0xFFFFFFu);
    };
    auto& table = CurrentSystemColors().rgb;
    table[0] = rgb(QPalette::Button);                     // scroll bar
    table[1] = rgb(QPalette::Dark);                       // desktop
    table[2] = rgb(QPalette::Highlight);                  // active caption
    table[3] = rgb(QPalette::Mid);                        // inactive caption
    table[4] = rgb(QPalette::Window);                     // menu
    table[5] = rgb(QPalette::Base);                       // window
    table[6] = rgb(QPalette::Shadow);                     // window frame
    table[7] = rgb(QPalette::WindowText);                 // menu text
    table[8] = rgb(QPalette::Text);                       // window text
    table[9] = rgb(QPalette::HighlightedText);            // caption text
    table[10] = rgb(QPalette::Window);                    // active border
    table[11] = rgb(QPalette::Window);                    // inactive border
    table[12] = rgb(QPalette::Mid);                       // application workspace
    table[13] = rgb(QPalette::Highlight);                 // highlight
    table[14] = rgb(QPalette::HighlightedText);           // highlight text
    table[15] = rgb(QPalette::Button);                    // button face
    table[16] = rgb(QPalette::Dark);                      // button shadow
    table[17] = rgb(QPalette::Text, QPalette::Disabled);  // grey text
    table[18] = rgb(QPalette::ButtonText);                // button text
    table[19] = rgb(QPalette::Midlight);                  // inactive caption text
    table[20] = rgb(QPalette::Light);                     // button highlight
    table[21] = rgb(QPalette::Shadow);                    // 3-D dark shadow
    table[22] = rgb(QPalette::Midlight);                  // 3-D light
    table[23] = rgb(QPalette::ToolTipText);               // info text
    table[24] = rgb(QPalette::ToolTipBase);               // info background
    table[25] = rgb(QPalette::Mid);                       // unused index
    table[26] = rgb(QPalette::Link);                      // hot light
    table[27] = rgb(QPalette::Highlight);                 // gradient active caption
    table[28] = rgb(QPalette::Mid);                       // gradient inactive caption
    table[29] = rgb(QPalette::Highlight);                 // menu highlight
    table[30] = rgb(QPalette::Window);                    // menu bar
}

QColor ToQColor(TColor color) { return QColor::fromRgb(ResolveColor(color)); }

}  // namespace sorinda
