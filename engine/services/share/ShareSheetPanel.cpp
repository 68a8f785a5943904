/*
 * Draws the desktop share sheet and turns a button press into a choice. Each OnGUI call reads the
 * open request from the sheet, lays everything out again from the screen size and draws the
 * dimming, the panel, three lines of text and four buttons. It keeps no layout or request state of
 * its own. A press goes to the sheet's Choose, which ends the request being drawn.
 */
#include "engine/services/share/ShareSheetPanel.h"

#include <algorithm>

#include "engine/math/Rect.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/services/share/DesktopShareSheet.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUISkin.h"
#include "engine/ui/GUIStyle.h"

namespace engine {
namespace {

// A quad with no texture, its colour converted once and shared by all four corners.
void Fill(const Rect& r, const Color& color) {
    const Color32 c = color;
    Overlay::List().AddQuad(nullptr, {{r.xMin(), r.yMin()}, {0, 0}, c}, {{r.xMax(), r.yMin()}, {1, 0}, c},
                            {{r.xMax(), r.yMax()}, {1, 1}, c}, {{r.xMin(), r.yMax()}, {0, 1}, c});
}

}  // namespace

void ShareSheetPanel::OnGUI() {
    if (!sheet || !sheet->open()) return;
    const ShareRequest& request = *sheet->request();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // A screen 1080 high gives 1.5, and one 300 high gives 0.5 instead of about 0.42, so text and
    // buttons stop shrinking there.
    const float unit = std::max(0.5f, height / 720.0f);  // a 720-line layout, scaled

    // The sheet rises from the bottom edge, as a phone's does, over a dimmed game.
    const float panelWidth = std::min(width - 40 * unit, 560 * unit);
    // On 1920 by 1080 a row is 84 high and the panel 180 + 4 * 99 = 576, placed at x 540 and y 474
    // with 30 left below it. The 4 is the number of choices and must change with the list further
    // down.
    const float rowHeight = 56 * unit;
    const float panelHeight = 120 * unit + 4 * (rowHeight + 10 * unit);
    const Rect panel((width - panelWidth) * 0.5f, height - panelHeight - 20 * unit, panelWidth, panelHeight);
    Fill(Rect(0, 0, width, height), Color(0, 0, 0, 0.5f));
    Fill(panel, Color(0.12f, 0.14f, 0.18f, 0.96f));

    GUIStyle title;
    title.fontSize = static_cast<int>(26 * unit);
    title.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect(panel.x, panel.y + 8 * unit, panel.width, 40 * unit), request.subject(), title);
    GUIStyle detail = title;
    detail.fontSize = static_cast<int>(18 * unit);
    detail.textColor = Color(0.8f, 0.85f, 0.9f, 1);
    const std::string file = request.files().front().path.filename().string();
    GUI::Label(Rect(panel.x, panel.y + 48 * unit, panel.width, 28 * unit), request.text(), detail);
    GUI::Label(Rect(panel.x, panel.y + 76 * unit, panel.width, 28 * unit), file, detail);

    static const GUISkin defaults;  // the sheet is the platform's, not styled by the game
    GUIStyle button = defaults.button;
    button.fontSize = static_cast<int>(22 * unit);
    const DesktopShareSheet::Choice choices[] = {
        DesktopShareSheet::Choice::OpenFile, DesktopShareSheet::Choice::ShowFolder, DesktopShareSheet::Choice::CopyPath,
        DesktopShareSheet::Choice::Cancel};
    // Starts below the three labels, which end at 104 units. The rows and gaps take 4 * 66 units
    // from here, which leaves 14 units under the last button in a panel of 384.
    float y = panel.y + 116 * unit;
    for (DesktopShareSheet::Choice choice : choices) {
        const Rect row(panel.x + 20 * unit, y, panel.width - 40 * unit, rowHeight);
        if (GUI::Button(row, DesktopShareSheet::Label(choice), button)) {
            sheet->Choose(choice);  // closes this panel at the frame's end
            // Choose has emptied the sheet's request, so the request reference above no longer
            // refers to anything valid; the loop must not go on.
            return;
        }
        y += rowHeight + 10 * unit;
    }
}

}  // namespace engine
