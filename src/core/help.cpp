// The help screen: seven pages on the short-range sensor window (two wordings
// of the key list, the legends of both sensors, and pages on phasers,
// torpedoes and engines) with its own key loop. No frame runs while it is up,
// so the game stands still; "b" returns to the game and Escape ends the
// program from here.
#include "core/help.h"

#include "display/display.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "text/text.h"
#include "world/state.h"

namespace {

// One line of a page at x 12 unless a legend places it elsewhere. Trailing
// blanks belong to the texts: they paint black cells.
struct help_line {
  int y;
  int colour;
  const char *text;
};

constexpr int HELP_HEADING = 10;
constexpr int HELP_BODY = 14;
constexpr int HELP_KEYS = 11;
constexpr int HELP_LABEL = 15;

// The key list; the two wordings differ only in the line at y 90, which
// `help_key_list` draws itself.
constexpr help_line help_keys_before_course[] = {
    {50, HELP_BODY, "   UP ARROW - THRUST"},
    {60, HELP_BODY, "RIGHT ARROW - TURN COUNTERCLOCKWISE"},
    {70, HELP_BODY, " LEFT ARROW - TURN CLOCKWISE"},
    {80, HELP_BODY, " DOWN ARROW - BRAKE"},
};
constexpr help_line help_keys_after_course[] = {
    {100, HELP_BODY, "          H - HYPERSPACE"},
    {120, HELP_BODY, "          P - FIRE PHASERS"},
    {130, HELP_BODY, "          T - FIRE TORPEDO"},
    {140, HELP_BODY, "          S - DISPLAY/POWER TO SHIELD"},
    {150, HELP_BODY, "          L - POWER TO LONG RANGE SENSOR"},
    {160, HELP_BODY, "          R - POWER TO SHORT RANGE SENSOR"},
    {170, HELP_BODY, "          X - SELF-DESTRUCT"},
    {190, HELP_KEYS, "I OR ? OR / - RETURN TO THIS SCREEN"},
    {200, HELP_KEYS, "          B - BACK TO GAME"},
};

constexpr help_line help_srs_labels[] = {
    {70, HELP_LABEL, "PLANET"},
    {84, HELP_LABEL, "ENEMY VESSEL"},
    {98, HELP_LABEL, "STARBASE"},
    {112, HELP_LABEL, "TORPEDO"},
    {126, HELP_LABEL, "MINOR BACKGROUND OBJECT"},
    {140, HELP_LABEL, "PHASER FIRE"},
    {154, HELP_LABEL, "ENEMY DISRUPTER FIRE"},
};
constexpr help_line help_srs_text[] = {
    {174, HELP_BODY, "PRESSING 'S' DURING GAME PLAY REFRESHES THE"},
    {184, HELP_BODY, "SHORT RANGE SENSOR DISPLAY AND TRANSFERS    "},
    {194, HELP_BODY, "POWER FOR REPAIRS IF THE SHORT RANGE SENSOR "},
    {204, HELP_BODY, "HAS BEEN DAMAGED.                          "},
};

constexpr help_line help_lrs_text[] = {
    {110, HELP_BODY, "PRESSING 'L' DURING GAME PLAY REFRESHES THE"},
    {120, HELP_BODY, "LONG RANGE SENSOR DISPLAY AND TRANSFERS    "},
    {130, HELP_BODY, "POWER FOR REPAIRS IF THE LONG RANGE SENSOR "},
    {140, HELP_BODY, "HAS BEEN DAMAGED.                          "},
};

constexpr help_line help_phasers[] = {
    {50, HELP_HEADING, "PHASERS                               "},
    {70, HELP_BODY, "PHASERS INFLICT DAMAGE ON ENEMY       "},
    {80, HELP_BODY, "VESSELS BASED ON DISTANCE, AND POWER  "},
    {90, HELP_BODY, "SENT TO PHASERS IS DIVIDED AMONG THE  "},
    {100, HELP_BODY, "NUMBER OF VESSELS CURRENTLY WITHIN    "},
    {110, HELP_BODY, "STANDARD SHORT RANGE SENSOR RANGE,    "},
    {120, HELP_BODY, "EVEN IF THE SENSOR HAS BEEN DAMAGED.  "},
};

constexpr help_line help_torpedoes[] = {
    {50, HELP_HEADING, "TORPEDOS                              "},
    {70, HELP_BODY, "TORPEDOS ARE LAUNCHED IN THE DIRECTION"},
    {80, HELP_BODY, "WHICH YOUR SHIP IS FACING.  FOR SHIP'S"},
    {90, HELP_BODY, "SAFETY, THEY ARE NOT CHARGED UNTIL    "},
    {100, HELP_BODY, "THEY HAVE CLEARED THE IMMEDIATE AREA, "},
    {110, HELP_BODY, "SO POINTBLANK OBJECTS CANNOT BE HIT BY"},
    {120, HELP_BODY, "THEM.                                 "},
    {140, HELP_BODY, "THE COURSE OF TORPEDOES CAN BE        "},
    {150, HELP_BODY, "AFFECTED BY A STAR'S GRAVITY.         "},
    {170, HELP_BODY, "STARS, PLANETS, AND EVEN STARBASES CAN"},
    {180, HELP_BODY, "BE DAMAGED OR DESTROYED BY TORPEDOES, "},
    {190, HELP_BODY, "SO THEIR USE MUST BE WITH CARE.       "},
};

constexpr help_line help_engines[] = {
    {50, HELP_HEADING, "ENGINES                               "},
    {70, HELP_BODY, "THE RIGHT AND LEFT ARROWS STEER YOUR  "},
    {80, HELP_BODY, "SHIP CLOCKWISE AND COUNTERCLOCKWISE,  "},
    {90, HELP_BODY, "RESPECTIVELY. THE UP ARROW APPLIES    "},
    {100, HELP_BODY, "THRUST IN THE CURRENT DIRECTION YOUR  "},
    {110, HELP_BODY, "SHIP IS FACING, WHILE THE DOWN ARROW  "},
    {120, HELP_BODY, "BRAKES YOUR SHIP, REDUCING SPEED UNTIL"},
    {130, HELP_BODY, "COMING TO A COMPLETE STOP.            "},
    {150, HELP_BODY, "THE HYPERDRIVE IS MUCH FASTER THAN THE"},
    {160, HELP_BODY, "STANDARD ENGINE BUT USES MUCH MORE    "},
    {170, HELP_BODY, "POWER.                                "},
    {190, HELP_BODY, "THRUST CANNOT BE APPLIED TO YOUR SHIP "},
    {200, HELP_BODY, "IF IT IS MOVING AT MAXIMUM SPEED AND  "},
    {210, HELP_BODY, "MUST BE SLOWED TO CHANGE DIRECTION.   "},
};

template <int N>
void help_draw_lines(const help_line (&lines)[N], int x) {
  for (const help_line &l : lines) gprints(l.text, x, l.y, l.colour);
}

// The key list; `second_wording` spells the course key's line "CENTER".
void help_key_list(bool second_wording) {
  srs_clear();  // every page starts from a cleared window
  help_draw_lines(help_keys_before_course, 12);
  gprints(second_wording ? "          C - CENTER" : "          C - CENTERE", 12, 90, HELP_BODY);
  help_draw_lines(help_keys_after_course, 12);
}

// The short-range legend: each sample at x 12 on its label's row, the labels
// at x 32. The glyphs draw whole because inst is set.
void help_srs_legend() {
  srs_clear();
  gprints("SHORT RANGE SENSOR", 12, 50, HELP_HEADING);
  draw_planet(12, 70);
  gprints(help_srs_labels[0].text, 32, help_srs_labels[0].y, help_srs_labels[0].colour);
  draw_enemy(12, 84, 0.0f);
  gprints(help_srs_labels[1].text, 32, help_srs_labels[1].y, help_srs_labels[1].colour);
  draw_base(12, 98);
  gprints(help_srs_labels[2].text, 32, help_srs_labels[2].y, help_srs_labels[2].colour);
  draw_torpedo(12, 112, 0.0f);
  gprints(help_srs_labels[3].text, 32, help_srs_labels[3].y, help_srs_labels[3].colour);
  putpixel(12, 126, 8);
  gprints(help_srs_labels[4].text, 32, help_srs_labels[4].y, help_srs_labels[4].colour);
  setcolor(11);
  line(12, 140, 19, 148);
  gprints(help_srs_labels[5].text, 32, help_srs_labels[5].y, help_srs_labels[5].colour);
  setcolor(12);
  line(12, 154, 19, 162);
  gprints(help_srs_labels[6].text, 32, help_srs_labels[6].y, help_srs_labels[6].colour);
  help_draw_lines(help_srs_text, 12);
}

// The long-range legend: each sample a single pixel at x 12, its label at x 22.
void help_lrs_legend() {
  srs_clear();
  gprints("LONG RANGE SENSOR", 12, 50, HELP_HEADING);
  putpixel(12, 75, 1);
  gprints("PLANET", 22, 70, HELP_LABEL);
  putpixel(12, 85, 11);
  gprints("STARBASE", 22, 80, HELP_LABEL);
  putpixel(12, 95, 12);
  gprints("ENEMY VESSEL", 22, 90, HELP_LABEL);
  help_draw_lines(help_lrs_text, 12);
}

template <int N>
void help_text_page(const help_line (&lines)[N]) {
  srs_clear();
  help_draw_lines(lines, 12);
}

}  // namespace

void help_screen() {
  int backtogame = 0;
  setfillstyle(EMPTY_FILL, 0);
  inst = 1;
  help_key_list(false);
  // Polls without pause; the window backend paces its polls itself. An arrow
  // key arrives as its second code, the same as "H", "K", "M" or "P".
  while (backtogame != 1) {
    switch (static_cast<unsigned char>(inkey())) {
      case KEY_ESCAPE:
        // The one normal end that does not go back through the frame loop.
        // The help screen runs inside the key command of a frame; returning
        // with endprog set would finish that frame (its present, and in a
        // replay its trace record) and leave the help page on the screen
        // for it. Escape here ends the game at once, with status 0, through
        // the platform, which lets the backend close its window or finish
        // the replay's trace before the program goes.
        platform_exit(0);
      case 'b':
        backtogame = 1;
        break;
      case 'i':
        help_key_list(true);
        break;
      case 's':
        help_srs_legend();
        break;
      case 'l':
        help_lrs_legend();
        break;
      case 'p':
        help_text_page(help_phasers);
        break;
      case 't':
        help_text_page(help_torpedoes);
        break;
      case KEY_ARROW_UP:
      case KEY_ARROW_LEFT:
      case KEY_ARROW_RIGHT:
      case KEY_ARROW_DOWN:
      case 'c':
      case 'h':
        help_text_page(help_engines);
        break;
      default:
        break;
    }
  }
  inst = 0;
}
