// The notices drawn over the game's picture: a badge slides up, the box opens from the
// middle, the title and then the description show, and the box drops away.

#include "achievements/exp.h"
#include "achievements/exp_embedded.h"

#include <SDL_ttf.h>

// Shared by every function below. expQueueNotice appends to the back. expDrawNotices only ever
// draws the front notice, and erases it once its timeline is over.
std::vector<Notice> overlayQueue;

namespace {

// The surface every notice is drawn on. It is null until expInitOverlay runs and again after
// expShutdownOverlay; while it is null, blitAt and the box fill draw nothing.
SDL_Surface* overlayScreen = nullptr;
SDL_Surface* badgePicture = nullptr;
SDL_Surface* endCapPicture = nullptr;
TTF_Font* noticeFont = nullptr;
// While zero, each expDrawNotices call drops one queued notice without drawing it. expResetOverlay
// sets it back to 1.
int noticesEnabled = 1;
// Set by the first expDrawNotices call, which restarts the front notice's timeline there. A notice
// queued before the first frame therefore starts its timeline at that first draw, not when it was
// queued.
int firstDrawDone = 0;
// Read once when a notice is queued and once per draw. expSetClock replaces it, and null brings
// back SDL_GetTicks.
Uint32 (*noticeClock)() = SDL_GetTicks;

const Uint8 boxRed = 101, boxGreen = 143, boxBlue = 101;
const Uint8 textRed = 255, textGreen = 255, textBlue = 0;

// Copies an embedded BMP into a 16-bit surface keyed on magenta in the screen's format.
SDL_Surface* loadEmbeddedPicture(const unsigned char* bytes, size_t size)
{
    // The final 1 makes SDL close the memory stream. A BMP that fails to load gives null, which
    // blitAt treats as nothing to draw.
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes, (int)size), 1);
    if (!loaded)
        return nullptr;
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SRCCOLORKEY, loaded->w, loaded->h, 16, 0, 0, 0, 0);
    if (picture) {
        SDL_BlitSurface(loaded, nullptr, picture, nullptr);
        // Before expInitOverlay has set a screen, the key is mapped with the new picture's own
        // format.
        SDL_PixelFormat* format = overlayScreen ? overlayScreen->format : picture->format;
        SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(format, 255, 0, 255));
    }
    SDL_FreeSurface(loaded);
    return picture;
}

// Takes the pointer by reference so the global is left null, and a later free or load never
// touches the freed surface.
void freePicture(SDL_Surface*& picture)
{
    if (picture)
        SDL_FreeSurface(picture);
    picture = nullptr;
}

void blitAt(SDL_Surface* picture, int x, int y)
{
    if (!picture || !overlayScreen)
        return;
    // Only x and y matter to this blit; they are cut to 16 bits, as SDL_Rect holds them.
    SDL_Rect place = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(picture, nullptr, overlayScreen, &place);
}

void drawNoticeText(SDL_Surface* surface, const std::string& text, int x, int y, Uint8 r,
                    Uint8 g, Uint8 b, TTF_Font* font)
{
    // An empty text is skipped, which is how an absent second line draws nothing.
    if (!surface || !font || text.empty())
        return;
    SDL_Color colour = {r, g, b, 0};
    // Each call renders afresh and frees the result, so nothing is cached between frames.
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text.c_str(), colour);
    if (!rendered)
        return;
    SDL_Rect place = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface, &place);
    SDL_FreeSurface(rendered);
}

void drawLayout(const NoticeLayout& layout)
{
    // Drawing order: the box fill first, then the badge on its left, the end cap on its right, and
    // the texts over them all.
    if (layout.hasFill && overlayScreen) {
        SDL_Rect fill = layout.fill;
        SDL_FillRect(overlayScreen, &fill, SDL_MapRGB(overlayScreen->format, boxRed, boxGreen, boxBlue));
    }
    blitAt(badgePicture, layout.badgeX, layout.badgeY);
    if (layout.hasCap)
        blitAt(endCapPicture, layout.capX, layout.capY);
    for (int i = 0; i < layout.textCount; i++)
        drawNoticeText(overlayScreen, *layout.texts[i], layout.textX[i], layout.textY[i], textRed,
                       textGreen, textBlue, noticeFont);
}

// The box at its full width with its top edge at y.
void placeBox(NoticeLayout& layout, int y)
{
    // Full-width box: the fill starts at x 46 and is 248 wide and 24 high, the badge is at 24 and
    // the cap at 294, all with their top edge at y.
    layout.hasFill = true;
    layout.fill = SDL_Rect{46, (Sint16)y, 248, 24};
    layout.badgeX = 24;
    layout.badgeY = y;
    layout.hasCap = true;
    layout.capX = 294;
    layout.capY = y;
}

void addText(NoticeLayout& layout, const std::string& text, int x, int y)
{
    // No bounds check is made here; each phase of expNoticeLayout adds at most two texts, matching
    // the arrays. The pointer refers into the Notice, so a layout is valid only while that notice
    // lives.
    layout.texts[layout.textCount] = &text;
    layout.textX[layout.textCount] = x;
    layout.textY[layout.textCount] = y;
    layout.textCount++;
}

} // namespace

void expSetClock(Uint32 (*clock)())
{
    noticeClock = clock ? clock : SDL_GetTicks;
}

void expResetOverlay()
{
    // Forgets the screen and frees the pictures first. The font is closed here too, so the next
    // expInitOverlay opens it again.
    expShutdownOverlay();
    if (noticeFont)
        TTF_CloseFont(noticeFont);
    noticeFont = nullptr;
    noticesEnabled = 1;
    firstDrawDone = 0;
    noticeClock = SDL_GetTicks;
    overlayQueue.clear();
}

void expInitOverlay(SDL_Surface* screen)
{
    overlayScreen = screen;
    freePicture(badgePicture);
    freePicture(endCapPicture);
    badgePicture = loadEmbeddedPicture(expBadgeBmp, expBadgeBmpSize);
    endCapPicture = loadEmbeddedPicture(expEndCapBmp, expEndCapBmpSize);
    // The font is opened once, at size 8, and kept across repeated init calls; the pictures are
    // reloaded on every call.
    TTF_Init();
    if (!noticeFont)
        noticeFont = TTF_OpenFontRW(SDL_RWFromConstMem(expNoticeFont, (int)expNoticeFontSize), 1, 8);
}

void expSplitDescription(const char* description, std::string& line1, std::string& line2)
{
    line1.clear();
    line2.clear();
    if (!description)
        return;
    std::string text = description;
    // Up to 48 bytes fit on one line. Longer text is cut at the last space at or before index 48,
    // and that space is dropped. Example: a 60-byte text whose last such space is at 40 gives
    // lines of 40 and 19 bytes.
    if (text.size() <= 48) {
        line1 = text;
        return;
    }
    for (size_t p = 48; p >= 1; p--) {
        if (text[p] == ' ') {
            line1 = text.substr(0, p);
            line2 = text.substr(p + 1);
            return;
        }
    }
}

void expQueueNotice(int id, int points, const char* title, const char* description)
{
    Notice notice;
    notice.id = id;
    notice.points = points;
    notice.startTicks = noticeClock();
    // Times are milliseconds after startTicks: slide-in 0–150, open 150–300, then 2150 for the
    // title and 2150 for the text (each skipped when empty), then 200 to close. With both shown,
    // closeEnd is 4800.
    notice.slideInEnd = 150;
    notice.openEnd = 300;
    notice.title = title ? title : "";
    notice.titleEnd = notice.openEnd + (notice.title.empty() ? 0 : 2150);
    expSplitDescription(description, notice.line1, notice.line2);
    notice.textEnd = notice.titleEnd + (notice.line1.empty() ? 0 : 2150);
    notice.closeEnd = notice.textEnd + 200;
    overlayQueue.push_back(notice);
}

NoticeLayout expNoticeLayout(const Notice& notice, uint32_t t)
{
    NoticeLayout layout;
    if (t < notice.slideInEnd) {
        layout.phase = NoticeSlideIn;
        layout.badgeX = 148;
        // The badge rises 30 pixels from y 240. At t 75: 240 - 75*30/150 = 225.
        layout.badgeY = (int)(240 - t * 30 / notice.slideInEnd);
    } else if (t < notice.openEnd) {
        layout.phase = NoticeOpen;
        // f grows from 0 toward 124 as the box opens outward from the middle. At t 225: f =
        // 75*124/150 = 62 and x = 86, so the fill starts at 108 and is 144 wide, and the cap sits
        // at 232.
        int f = (int)((t - notice.slideInEnd) * 124 / (notice.openEnd - notice.slideInEnd));
        int x = 148 - f;
        layout.hasFill = true;
        layout.fill = SDL_Rect{(Sint16)(x + 22), 210, (Uint16)(316 - 2 * x), 24};
        layout.badgeX = x;
        layout.badgeY = 210;
        layout.hasCap = true;
        layout.capX = 318 - x;
        layout.capY = 210;
    } else if (t < notice.titleEnd) {
        layout.phase = NoticeTitle;
        placeBox(layout, 210);
        addText(layout, notice.title, 50, 208);
    } else if (t < notice.textEnd) {
        layout.phase = NoticeText;
        placeBox(layout, 210);
        addText(layout, notice.line1, 50, 208);
        addText(layout, notice.line2, 50, 218);
    } else if (t < notice.closeEnd) {
        layout.phase = NoticeClose;
        // The box drops 30 pixels over the 200 ms of the close, and its texts ride with it. At 100
        // ms in: y = 210 + 100*30/200 = 225.
        int y = (int)(210 + (t - notice.textEnd) * 30 / (notice.closeEnd - notice.textEnd));
        placeBox(layout, y);
        // The last text shown stays on during the close: the description when there is one,
        // otherwise the title.
        if (!notice.line1.empty()) {
            addText(layout, notice.line1, 50, y);
            addText(layout, notice.line2, 50, y + 10);
        } else {
            addText(layout, notice.title, 50, y);
        }
    } else {
        layout.phase = NoticeDone;
    }
    return layout;
}

void expDrawNotices(Uint32)
{
    // The argument is the loop's stamp; the overlay keeps to its own clock.
    Uint32 now = noticeClock();
    // Happens only on the very first draw after program start or after expResetOverlay.
    if (!firstDrawDone) {
        firstDrawDone = 1;
        if (!overlayQueue.empty())
            overlayQueue.front().startTicks = now;
    }
    if (overlayQueue.empty())
        return;
    if (!noticesEnabled) {
        overlayQueue.erase(overlayQueue.begin());
        return;
    }
    const Notice& front = overlayQueue.front();
    // Unsigned subtraction keeps the elapsed time right even across a wrap of the 32-bit clock.
    NoticeLayout layout = expNoticeLayout(front, now - front.startTicks);
    // A finished notice is removed and nothing is drawn this frame. The next notice's timeline
    // then starts now, not when it was queued.
    if (layout.phase == NoticeDone) {
        overlayQueue.erase(overlayQueue.begin());
        if (!overlayQueue.empty())
            overlayQueue.front().startTicks = now;
        return;
    }
    drawLayout(layout);
}

void expShutdownOverlay()
{
    // The queue, the font and the settings are kept; only the screen and the pictures go.
    overlayScreen = nullptr;
    freePicture(badgePicture);
    freePicture(endCapPicture);
}

void expSetNoticesEnabled(int flag)
{
    noticesEnabled = flag;
}
