/*
 * Paints the player characters' walking frames, portraits and icons, plus speaker portraits and
 * numbered placeholder tiles, onto a Canvas. Each public painter clips to its cell, draws layers
 * back to front so later shapes cover earlier ones, and unclips before returning. The eight
 * characters share one drawing routine and differ only in the CharacterLook row chosen by
 * character & 7. PaintHead serves both the walking frame at scale 1 and the portrait at scale 2,
 * so every offset in it is a multiple of scale.
 */
#include "tools/make_data/sprite_painter.h"

#include "tools/make_data/pixel_font.h"

namespace {

// BodyShape picks the body branch in PaintCharacterFrame; Headgear picks the switch arm in
// PaintHead, which is drawn after the face.
enum BodyShape { kTunic, kRobe, kStout, kArmour };
enum Headgear { kShortHair, kPointedHat, kHelmet, kRibbon, kHood, kCrown };

// One character's palette and shapes. body also colours the boots (45%), the arms (75%), the
// helmet, the hood and the backgrounds of the face and icon cells; trim colours belts, hats, the
// chest marker and cell frames.
struct CharacterLook {
    const char* initial;
    Rgb body;
    Rgb trim;
    Rgb hair;
    Rgb skin;
    BodyShape shape;
    Headgear headgear;
};

// There are exactly eight rows, so character & 7 in each public painter always lands on one of
// them.
constexpr CharacterLook kLooks[8] = {
    {"T", {220, 40, 40}, {255, 220, 60}, {120, 50, 20}, {250, 210, 170}, kTunic, kShortHair},
    {"B", {40, 90, 220}, {230, 230, 255}, {40, 40, 60}, {240, 200, 160}, kRobe, kPointedHat},
    {"F", {40, 150, 60}, {200, 120, 40}, {230, 200, 80}, {250, 215, 180}, kTunic, kHood},
    {"O", {150, 150, 165}, {230, 60, 60}, {90, 60, 40}, {220, 180, 140}, kArmour, kHelmet},
    {"V", {230, 110, 190}, {255, 255, 255}, {250, 240, 140}, {255, 220, 200}, kRobe, kRibbon},
    {"C", {120, 70, 30}, {250, 160, 40}, {30, 30, 30}, {200, 150, 110}, kStout, kShortHair},
    {"P", {250, 150, 30}, {60, 40, 120}, {200, 60, 30}, {250, 210, 170}, kStout, kPointedHat},
    {"I", {40, 190, 200}, {255, 255, 160}, {230, 230, 240}, {240, 220, 200}, kArmour, kCrown},
};

const Rgb kOutline = {20, 20, 28};

// Horizontal lean of the face and the chest marker for a view row: down 0, down-left -1, left -2 ...
int Lean(int viewRow) {
    // Indexed by viewRow with no range check, so callers must keep it in 0..4; rows 3 and 4 are
    // views from behind.
    static const int lean[5] = {0, -1, -2, -1, 0};
    return lean[viewRow];
}

void PaintHead(Canvas& c, int cx, int cy, const CharacterLook& look, int viewRow, int scale) {
    // At scale 1 the head is 11 px in radius, and the dark ellipse one scale larger underneath
    // leaves a 1 px outline ring.
    const int r = 11 * scale;
    c.FillEllipse(cx, cy, r + scale, r + scale, kOutline);
    c.FillEllipse(cx, cy, r, r, look.skin);
    // From behind the hair covers the whole face, so no eyes or mouth are drawn.
    const bool back = viewRow >= 3;
    // Pixel shift of the eyes, mouth and hat tip toward the facing side: viewRow 2 at scale 1
    // gives -2 * 3 * 1 = -6.
    const int lean = Lean(viewRow) * 3 * scale;
    // Hair over the top (and over everything when seen from behind).
    if (back) {
        c.FillEllipse(cx, cy, r, r, look.hair);
        // Half-back view: a small patch of skin stays visible on the left edge of the hair.
        if (viewRow == 3) c.FillEllipse(cx - r + 2 * scale, cy + 2 * scale, 2 * scale, 3 * scale, look.skin);
    } else {
        c.FillEllipse(cx + lean / 2, cy - r / 2, r, r / 2 + scale, look.hair);
        const int eyeY = cy + 2 * scale;
        // The side view has one eye, and the nose sits outside the head radius so that it pokes
        // past the outline.
        if (viewRow == 2) {
            c.FillRect(cx - 7 * scale, eyeY, 2 * scale, 3 * scale, kOutline);
            c.FillRect(cx - r - scale, cy + 3 * scale, 2 * scale, 2 * scale, look.skin); // nose
        } else {
            c.FillRect(cx - 5 * scale + lean, eyeY, 2 * scale, 3 * scale, kOutline);
            c.FillRect(cx + 3 * scale + lean, eyeY, 2 * scale, 3 * scale, kOutline);
        }
        // The mouth is drawn only at scale 2 or more, that is on portraits and never on walking
        // frames.
        if (scale > 1)
            c.FillRect(cx - 3 * scale + lean, cy + 7 * scale, 6 * scale, scale, Shade(look.skin, 60));
    }
    // Headgear sits on top in every view.
    switch (look.headgear) {
    case kShortHair:
        break;
    case kPointedHat:
        // The hat rises from the brim line at cy - r/2 to a tip at cy - 2r that follows the lean;
        // the darker band drawn next covers its base.
        c.FillTriangle(cx - r - 2 * scale, cy - r / 2, cx + r + 2 * scale, cy - r / 2, cx + lean, cy - r * 2,
                       look.trim);
        c.FillRect(cx - r - 2 * scale, cy - r / 2 - scale, 2 * r + 4 * scale, 2 * scale,
                   Shade(look.trim, 70));
        break;
    case kHelmet:
        // The helmet takes the body colour, so it matches an armour body; the plume is in trim.
        c.FillEllipse(cx, cy - r / 3, r + scale, r * 2 / 3, Shade(look.body, 80));
        c.FillRect(cx - scale, cy - r - 5 * scale, 2 * scale, 6 * scale, look.trim); // plume
        break;
    case kRibbon:
        // Two triangles meeting at one point above the right of the head form a bow.
        c.FillTriangle(cx + r / 2, cy - r, cx + r + 4 * scale, cy - r - 4 * scale, cx + r + 4 * scale,
                       cy - r + 3 * scale, look.trim);
        c.FillTriangle(cx + r / 2, cy - r, cx - 2 * scale, cy - r - 4 * scale, cx - 2 * scale,
                       cy - r + 3 * scale, look.trim);
        break;
    case kHood:
        // The ring runs from r - 2*scale to r + scale, so it covers the face edge and the outline;
        // the peak rises above it.
        c.Ring(cx, cy, r + scale, r - 2 * scale, look.body);
        c.FillTriangle(cx - r, cy - r / 2, cx + r, cy - r / 2, cx, cy - r - 6 * scale, look.body);
        break;
    case kCrown:
        // Three spikes centred at cx - 6*scale, cx and cx + 6*scale stand on a band 18*scale wide.
        for (int k = -1; k <= 1; ++k) {
            c.FillTriangle(cx + k * 6 * scale - 3 * scale, cy - r + scale, cx + k * 6 * scale + 3 * scale,
                           cy - r + scale, cx + k * 6 * scale, cy - r - 6 * scale, look.trim);
        }
        c.FillRect(cx - 9 * scale, cy - r, 18 * scale, 3 * scale, look.trim);
        break;
    }
}

// A triangle on the chest pointing the way the character looks.
void PaintChestMarker(Canvas& c, int cx, int cy, Rgb colour, int viewRow) {
    // Offsets are fixed pixels, not scaled. The triangle points down for row 0, down-left for 1,
    // left for 2 and up-left for 3.
    switch (viewRow) {
    case 0:
        c.FillTriangle(cx - 5, cy - 3, cx + 5, cy - 3, cx, cy + 5, colour);
        break;
    case 1:
        c.FillTriangle(cx + 1, cy - 5, cx - 6, cy + 5, cx + 5, cy + 2, colour);
        break;
    case 2:
        c.FillTriangle(cx + 4, cy - 5, cx + 4, cy + 5, cx - 5, cy, colour);
        break;
    case 3:
        c.FillTriangle(cx - 6, cy - 5, cx + 5, cy - 2, cx + 1, cy + 5, colour);
        break;
    default:
        c.FillTriangle(cx - 5, cy + 4, cx + 5, cy + 4, cx, cy - 5, colour);
        break;
    }
}

} // namespace

// Cell layout assumes 64 px width (centre at cell.x + 32) and about 78 px height: feet at top +
// 69..77, body from top + 40, head centred at top + 28. The layers go feet, body, arms, marker,
// head, so the head covers the collar and a robe covers the tops of the feet.
void PaintCharacterFrame(Canvas& c, const Rect& cell, int character, int viewRow, int walkFrame) {
    const CharacterLook& look = kLooks[character & 7];
    c.Clip(cell);
    const int cx = cell.x + 32;
    // Odd frames (1 and 3) lift the whole figure by one pixel, which gives a bob on each step.
    const int bob = (walkFrame % 2 == 1) ? -1 : 0;
    const int top = cell.y + bob;
    const bool side = viewRow == 2;

    // Feet: they step apart on frames 1 and 3, one forward and then the other.
    const int step = walkFrame == 1 ? 1 : (walkFrame == 3 ? -1 : 0);
    // step is +1 on frame 1, -1 on frame 3 and 0 on frames 0 and 2, so the feet and arms come back
    // together between steps.
    const Rgb boot = Shade(look.body, 45);
    // In the side view the feet move sideways by step * 6 px, and the second foot is a single
    // darker block with no outline.
    if (side) {
        c.FillRect(cx - 5 + step * 6 - 4, top + 70, 9, 7, kOutline);
        c.FillRect(cx - 5 - step * 6 - 4 + 8, top + 70, 9, 7, Shade(boot, 80));
        c.FillRect(cx - 4 + step * 6 - 4, top + 71, 7, 5, boot);
    } else {
        // The other views move the feet up and down instead: frame 1 puts the left boot 2 px lower
        // and the right boot 2 px higher.
        c.FillRect(cx - 11, top + 69 + step * 2, 9, 9, kOutline);
        c.FillRect(cx + 2, top + 69 - step * 2, 9, 9, kOutline);
        c.FillRect(cx - 10, top + 70 + step * 2, 7, 7, boot);
        c.FillRect(cx + 3, top + 70 - step * 2, 7, 7, boot);
    }

    // Body by shape.
    const int bodyTop = top + 40;
    // Each shape first draws a dark shape one pixel larger, which outlines the body.
    switch (look.shape) {
    case kTunic:
        c.FillRect(cx - 13, bodyTop - 1, 26, 32, kOutline);
        c.FillRect(cx - 12, bodyTop, 24, 30, look.body);
        c.FillRect(cx - 12, bodyTop + 22, 24, 3, look.trim); // belt
        break;
    case kRobe:
        c.FillTriangle(cx, bodyTop - 2, cx - 18, top + 72, cx + 18, top + 72, kOutline);
        c.FillTriangle(cx, bodyTop, cx - 16, top + 71, cx + 16, top + 71, look.body);
        c.FillRect(cx - 14, top + 66, 28, 3, look.trim);
        break;
    case kStout:
        c.FillEllipse(cx, bodyTop + 15, 18, 17, kOutline);
        c.FillEllipse(cx, bodyTop + 15, 17, 16, look.body);
        break;
    case kArmour:
        c.FillRect(cx - 15, bodyTop - 1, 30, 31, kOutline);
        c.FillRect(cx - 14, bodyTop, 28, 29, look.body);
        c.FillEllipse(cx - 14, bodyTop + 3, 6, 5, look.trim); // shoulder plates
        c.FillEllipse(cx + 14, bodyTop + 3, 6, 5, look.trim);
        break;
    }
    // Arms swing opposite to the feet.
    if (!side) {
        c.FillEllipse(cx - 16, bodyTop + 14 - step * 2, 4, 7, Shade(look.body, 75));
        c.FillEllipse(cx + 16, bodyTop + 14 + step * 2, 4, 7, Shade(look.body, 75));
    } else {
        c.FillEllipse(cx + step * 5, bodyTop + 14, 4, 8, Shade(look.body, 75));
    }
    // The full back view (row 4) gets no marker. The marker shifts with the face, unscaled because
    // the frame is drawn at scale 1.
    if (viewRow < 4) PaintChestMarker(c, cx + Lean(viewRow) * 3, bodyTop + 11, look.trim, viewRow);

    PaintHead(c, cx, top + 28, look, viewRow, 1);
    c.Unclip();
}

void PaintCharacterFace(Canvas& c, const Rect& cell, int character) {
    // The portrait assumes a cell about 80 px wide: a backdrop and shoulders, then the front-view
    // head at scale 2, then the initial last so that nothing covers it.
    const CharacterLook& look = kLooks[character & 7];
    c.Clip(cell);
    c.FillRect(cell.x, cell.y, cell.w, cell.h, Shade(look.body, 55));
    c.FrameRect(cell.x, cell.y, cell.w, cell.h, 3, look.trim);
    c.FillEllipse(cell.x + 40, cell.y + 86, 30, 22, look.body); // shoulders
    PaintHead(c, cell.x + 40, cell.y + 44, look, 0, 2);
    DrawPixelText(c, cell.x + 6, cell.y + 6, look.initial, 2, kWhite, 1);
    c.Unclip();
}

void PaintCharacterIcon(Canvas& c, const Rect& cell, int character) {
    // A 32 px icon with its own simple head of skin, hair cap and two eyes, drawn without
    // PaintHead, so it has no headgear.
    const CharacterLook& look = kLooks[character & 7];
    c.Clip(cell);
    c.FillRect(cell.x, cell.y, cell.w, cell.h, Shade(look.body, 60));
    c.FrameRect(cell.x, cell.y, cell.w, cell.h, 2, look.trim);
    c.FillEllipse(cell.x + 16, cell.y + 16, 9, 9, look.skin);
    c.FillEllipse(cell.x + 16, cell.y + 11, 9, 5, look.hair);
    c.FillRect(cell.x + 12, cell.y + 17, 2, 3, kOutline);
    c.FillRect(cell.x + 19, cell.y + 17, 2, 3, kOutline);
    DrawPixelText(c, cell.x + 2, cell.y + 2, look.initial, 1, kWhite);
    c.Unclip();
}

void PaintSpeakerFace(Canvas& c, const Rect& cell, int speaker) {
    // The host and the other voices of the show: each a mask-like face on its own colour.
    static const Rgb kColours[5] = {
        {200, 170, 60}, {90, 90, 110}, {160, 60, 160}, {60, 140, 140}, {180, 90, 50}};
    static const char* const kMarks[5] = {"H", "N", "M", "A", "G"};
    // speaker % 5 picks the colour and the letter. Eye height also varies with speaker % 3 and
    // mouth height with speaker % 2: speaker 1 gets 5 px eyes and a 6 px mouth, speaker 0 gets 4
    // px eyes and a 3 px mouth.
    const Rgb base = kColours[speaker % 5];
    c.Clip(cell);
    c.FillRect(cell.x, cell.y, cell.w, cell.h, Shade(base, 40));
    c.FrameRect(cell.x, cell.y, cell.w, cell.h, 3, base);
    c.FillEllipse(cell.x + 40, cell.y + 44, 24, 28, kOutline);
    c.FillEllipse(cell.x + 40, cell.y + 44, 22, 26, base);
    c.FillEllipse(cell.x + 31, cell.y + 38, 5, 4 + speaker % 3, kWhite);
    c.FillEllipse(cell.x + 49, cell.y + 38, 5, 4 + speaker % 3, kWhite);
    c.FillEllipse(cell.x + 31, cell.y + 39, 2, 2, kOutline);
    c.FillEllipse(cell.x + 49, cell.y + 39, 2, 2, kOutline);
    c.FillRect(cell.x + 30, cell.y + 56, 20, 3 + speaker % 2 * 3, kOutline);
    // Only speaker 0 gets a top hat: the brim first, then the crown, both in the outline colour.
    if (speaker == 0) c.FillRect(cell.x + 22, cell.y + 12, 36, 8, kOutline); // the host's top hat brim
    if (speaker == 0) c.FillRect(cell.x + 28, cell.y + 0, 24, 14, kOutline);
    DrawPixelText(c, cell.x + 6, cell.y + 62, kMarks[speaker % 5], 2, kWhite, 1);
    c.Unclip();
}

void PaintPlaceholder(Canvas& c, const Rect& cell, int number) {
    c.Clip(cell);
    c.FillRect(cell.x, cell.y, cell.w, cell.h, {90, 90, 96});
    c.FrameRect(cell.x, cell.y, cell.w, cell.h, 1, {140, 140, 150});
    char text[8];
    int n = number;
    int len = 0;
    char digits[8];
    // Digits come out lowest first and are reversed below: 409 gives '9', '0', '4' and then "409".
    // The do-while prints 0 as "0". The len < 7 limit leaves room for the terminator in text[8]
    // and keeps only the seven lowest digits of a longer number.
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && len < 7);
    for (int i = 0; i < len; ++i) text[i] = digits[len - 1 - i];
    text[len] = '\0';
    // Cells smaller than 24 x 9 px get the tile without the number.
    if (cell.w >= 24 && cell.h >= 9) DrawPixelText(c, cell.x + 2, cell.y + 2, text, 1, {200, 200, 210});
    c.Unclip();
}
