// Text in the kit's default font. The game re-states its font every frame and draws the same lines again
// and again, so rendered lines are kept as images keyed by font state, colours and text.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/kit_core.h"
#include "platform/core/kit_plain_file.h"
#include "platform/media/kit_test.h"
#include "platform/media/kit_text.h"
#include "platform/media/media_internal.h"

namespace {

// The faces the game names (code page 932, as SetDefaultFontFace receives them), with the installed font
// files that stand in for them; handed in by the game through SetKitFontFaces.
struct FaceChoice {
    std::string name;
    std::vector<std::string> candidates; // first found wins
};

std::vector<FaceChoice> g_faces;

struct FontState {
    int face = 0;
    int size = 16;
    int weight = 6;
    int type = 0;
};

FontState g_font;

// A font file the kit can open at once: a FIFO or a device named as a font would hold the open (here or
// in the font loader) until something wrote to it.
bool Readable(const char* path) {
    std::FILE* probe = OpenRegularFileForReading(path);
    if (probe == nullptr) return false;
    std::fclose(probe);
    return true;
}

// What the test seam pretends: 0 fonts as installed, 1 the faces' own files missing, 2 no font at all.
int g_fontSearch = 0;

// An installed font that covers Japanese, asked of fontconfig; empty when there is none.
std::string JapaneseFontFile() {
    if (g_fontSearch >= 2) return "";
    FcConfig* config = FcInitLoadConfigAndFonts(); // our own, released below: asked once per run at most
    if (config == nullptr) return "";
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* japanese = FcLangSetCreate();
    FcLangSetAdd(japanese, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, japanese);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcLangSet* covered = nullptr;
    FcChar8* path = nullptr;
    // The best match may still lack Japanese when no such font is installed; that is no substitute.
    if (match != nullptr && FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
        FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        Readable(reinterpret_cast<char*>(path)))
        file = reinterpret_cast<char*>(path);
    if (match != nullptr) FcPatternDestroy(match);
    FcLangSetDestroy(japanese);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// The font file of a face, looked up once per process. A face whose own font file is missing draws with
// a substitute, and says which; when there is none at all, that is said once, so text never silently
// disappears.
struct FaceLookup {
    std::vector<bool> probed;
    std::vector<const char*> found;
    std::string substitute;
    bool substituteSought = false;
};
FaceLookup g_lookup;

const char* FaceFile(int face) {
    if (face < 0 || face >= static_cast<int>(g_faces.size())) return nullptr;
    if (g_lookup.probed.size() != g_faces.size()) {
        g_lookup.probed.assign(g_faces.size(), false);
        g_lookup.found.assign(g_faces.size(), nullptr);
    }
    const char*& found = g_lookup.found[face];
    if (g_lookup.probed[face]) return found;
    g_lookup.probed[face] = true;
    for (const std::string& candidate : g_faces[face].candidates) {
        if (g_fontSearch >= 1) break;
        if (Readable(candidate.c_str())) {
            found = candidate.c_str();
            break;
        }
    }
    if (found == nullptr) {
        if (!g_lookup.substituteSought) {
            g_lookup.substituteSought = true;
            g_lookup.substitute = JapaneseFontFile();
            if (g_lookup.substitute.empty())
                WriteKitNotice("no installed font covers Japanese; text cannot be drawn");
        }
        if (!g_lookup.substitute.empty()) {
            found = g_lookup.substitute.c_str();
            char name[256];
            ConvertCp932ToUtf8(g_faces[face].name.c_str(), name, sizeof name);
            std::string notice = std::string("font for ") + name + " not found; drawing it with " + found;
            WriteKitNotice(notice.c_str());
        }
    }
    return found;
}

// Open fonts, few and reused: a frame may switch between two or three states.
struct OpenFont {
    TTF_Font* font;
    int face, size, weight, outline;
    unsigned lastUse;
};
constexpr int kOpenFonts = 8;
OpenFont g_openFonts[kOpenFonts];
bool g_ttfStarted = false;
unsigned g_useClock = 0;

TTF_Font* FontFor(int face, int size, int weight, int outline) {
    ++g_useClock;
    OpenFont* oldest = &g_openFonts[0];
    for (OpenFont& open : g_openFonts) {
        if (open.font != nullptr && open.face == face && open.size == size && open.weight == weight &&
            open.outline == outline) {
            open.lastUse = g_useClock;
            return open.font;
        }
        if (open.font == nullptr || (oldest->font != nullptr && open.lastUse < oldest->lastUse))
            oldest = &open;
    }
    if (!g_ttfStarted) {
        if (TTF_Init() != 0) {
            const std::string notice = std::string("cannot draw text: ") + TTF_GetError();
            WriteKitNoticeOnce("font renderer", notice.c_str());
            return nullptr;
        }
        g_ttfStarted = true;
    }
    const char* file = FaceFile(face);
    if (file == nullptr && face != 0) file = FaceFile(0);
    if (file == nullptr) return nullptr;
    TTF_Font* font = TTF_OpenFont(file, size);
    if (font == nullptr) {
        MediaNoticeLoadFailure("font", file, false, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font, weight >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
    if (oldest->font != nullptr) TTF_CloseFont(oldest->font);
    *oldest = {font, face, size, weight, outline, g_useClock};
    return font;
}

// Rendered lines. Longer texts than the key holds are drawn without being kept.
struct CachedText {
    pixman_image_t* image;
    int width, height;
    FontState font;
    int color, edgeColor;
    char text[256];
    unsigned lastUse;
};
constexpr int kCachedTexts = 96;
CachedText g_cache[kCachedTexts];

SDL_Color ColorOf(int value) {
    return SDL_Color{static_cast<Uint8>((value >> 16) & 0xFF), static_cast<Uint8>((value >> 8) & 0xFF),
                     static_cast<Uint8>(value & 0xFF), 255};
}

SDL_Surface* RenderLine(TTF_Font* font, const char* utf8, int color, bool smooth) {
    return smooth ? TTF_RenderUTF8_Blended(font, utf8, ColorOf(color))
                  : TTF_RenderUTF8_Solid(font, utf8, ColorOf(color));
}

// Renders a line in the current font state; the edge, when the type has one, is drawn around the glyphs.
// Text that converts to nothing (a lone cut lead byte) gives no image and sets nothingToDraw.
pixman_image_t* RenderText(const char* text, int color, int edgeColor, int* width, int* height,
                           bool* nothingToDraw) {
    static char utf8[4 * 2048 + 4];
    *nothingToDraw = ConvertCp932ToUtf8(text, utf8, sizeof utf8) == 0;
    if (*nothingToDraw) return nullptr;
    const bool smooth = (g_font.type & (2 | 16)) != 0;
    const bool edged = (g_font.type & 1) != 0;
    TTF_Font* font = FontFor(g_font.face, g_font.size, g_font.weight, 0);
    if (font == nullptr) return nullptr;
    SDL_Surface* body = RenderLine(font, utf8, color, smooth);
    if (body == nullptr) return nullptr;
    SDL_Surface* line = body;
    if (edged) {
        TTF_Font* outlined = FontFor(g_font.face, g_font.size, g_font.weight, 1);
        SDL_Surface* edge = outlined != nullptr ? RenderLine(outlined, utf8, edgeColor, smooth) : nullptr;
        SDL_Surface* joined = edge != nullptr ? SDL_CreateRGBSurfaceWithFormat(0, edge->w, edge->h, 32,
                                                                               SDL_PIXELFORMAT_ARGB8888)
                                              : nullptr;
        if (joined != nullptr) {
            SDL_FillRect(joined, nullptr, 0);
            SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(edge, nullptr, joined, nullptr);
            SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
            SDL_Rect at = {1, 1, body->w, body->h};
            SDL_BlitSurface(body, nullptr, joined, &at);
            SDL_FreeSurface(body);
            line = joined;
        }
        SDL_FreeSurface(edge);
    }
    pixman_image_t* image = MediaImageFromSurface(line);
    *width = image != nullptr ? pixman_image_get_width(image) : 0;
    *height = image != nullptr ? pixman_image_get_height(image) : 0;
    SDL_FreeSurface(line);
    return image;
}

bool SameKey(const CachedText& entry, const char* text, int color, int edgeColor) {
    return entry.image != nullptr && entry.color == color && entry.edgeColor == edgeColor &&
           entry.font.face == g_font.face && entry.font.size == g_font.size &&
           entry.font.weight == g_font.weight && entry.font.type == g_font.type &&
           std::strcmp(entry.text, text) == 0;
}

int DrawLine(int x, int y, pixman_image_t* image, int width, int height) {
    return MediaCompose(image, true, nullptr, 0, 0, x, y, width, height);
}

} // namespace

int MakeColor(int red, int green, int blue) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return (clamp(red) << 16) | (clamp(green) << 8) | clamp(blue);
}

int DrawTextAt(int x, int y, const char* text, int color, int edgeColor) {
    if (MediaSelectedTargetImage() == nullptr || text == nullptr) return -1;
    MediaWaitWhileInactive();
    if (text[0] == '\0') return 0;
    ++g_useClock;
    const bool keepable = std::strlen(text) < sizeof g_cache[0].text;
    if (keepable) {
        for (CachedText& entry : g_cache) {
            if (SameKey(entry, text, color, edgeColor)) {
                entry.lastUse = g_useClock;
                return DrawLine(x, y, entry.image, entry.width, entry.height);
            }
        }
    }
    int width = 0, height = 0;
    bool nothingToDraw = false;
    pixman_image_t* image = RenderText(text, color, edgeColor, &width, &height, &nothingToDraw);
    if (image == nullptr) return nothingToDraw ? 0 : -1;
    const int result = DrawLine(x, y, image, width, height);
    if (!keepable) {
        pixman_image_unref(image);
        return result;
    }
    CachedText* victim = &g_cache[0];
    for (CachedText& entry : g_cache) {
        if (entry.image == nullptr) {
            victim = &entry;
            break;
        }
        if (entry.lastUse < victim->lastUse) victim = &entry;
    }
    if (victim->image != nullptr) pixman_image_unref(victim->image);
    victim->image = image;
    victim->width = width;
    victim->height = height;
    victim->font = g_font;
    victim->color = color;
    victim->edgeColor = edgeColor;
    std::strcpy(victim->text, text);
    victim->lastUse = g_useClock;
    return result;
}

int DrawFormattedText(int x, int y, int color, const char* format, ...) {
    if (format == nullptr) return -1;
    char buffer[2048];
    va_list values;
    va_start(values, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, values);
    va_end(values);
    if (written < 0) return -1;
    return DrawTextAt(x, y, buffer, color, 0);
}

int SetDefaultFontSize(int size) {
    g_font.size = size == -1 ? 16 : size < 1 ? 1 : size > 256 ? 256 : size;
    return 0;
}

int SetDefaultFontWeight(int thickness) {
    g_font.weight = thickness == -1 ? 6 : thickness < 0 ? 0 : thickness > 9 ? 9 : thickness;
    return 0;
}

int SetDefaultFontFace(const char* face, int charSet) {
    (void)charSet;  // -1 keeps the kit's character set; the stand-in fonts cover it
    int chosen = 0; // an unknown or missing face falls back to the first
    for (int i = 0; i < static_cast<int>(g_faces.size()); ++i) {
        if (face != nullptr && g_faces[i].name == face && FaceFile(i) != nullptr) chosen = i;
    }
    g_font.face = chosen;
    return 0;
}

int SetDefaultFontStyle(int type) {
    g_font.type = type < 0 ? 0 : type;
    return 0;
}

void MediaReleaseText() {
    for (CachedText& entry : g_cache) {
        if (entry.image != nullptr) pixman_image_unref(entry.image);
    }
    for (CachedText& entry : g_cache) entry = CachedText{};
    for (OpenFont& open : g_openFonts) {
        if (open.font != nullptr) TTF_CloseFont(open.font);
    }
    std::memset(g_openFonts, 0, sizeof g_openFonts);
    if (g_ttfStarted) TTF_Quit();
    g_ttfStarted = false;
    g_font = FontState{};
}

int SetKitFontFaces(const KitFontFace* faces, int count) {
    MediaReleaseText();
    g_lookup = FaceLookup{};
    g_faces.clear();
    for (int i = 0; i < count && faces != nullptr; ++i) {
        FaceChoice choice;
        choice.name = faces[i].name != nullptr ? faces[i].name : "";
        for (int j = 0; j < faces[i].fileCount; ++j) {
            if (faces[i].files[j] != nullptr) choice.candidates.emplace_back(faces[i].files[j]);
        }
        g_faces.push_back(std::move(choice));
    }
    return 0;
}

void KitTestSetFontSearch(int search) {
    MediaReleaseText();
    g_fontSearch = search;
    g_lookup = FaceLookup{};
}
