/*
 * Draws the pictures of the dialogs in code instead of loading them. Drawings maps each identifier
 * to a function that makes a bitmap, and Picture calls that function on the first request and
 * keeps the result. The drawing functions paint from back to front on a Canvas, so the order of
 * their calls decides what stays visible. Boards and pot strips come from one function each, fed
 * with sizes.
 */
#include "resources/pictures.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "resources/canvas.h"

namespace resources {
namespace {

using ui::Rgb;

constexpr ui::Color kLaminate = Rgb(28, 110, 66);
constexpr ui::Color kLaminateEdge = Rgb(14, 72, 42);
constexpr ui::Color kTrack = Rgb(52, 140, 88);
constexpr ui::Color kGold = Rgb(222, 180, 70);
constexpr ui::Color kSteel = Rgb(176, 182, 190);
constexpr ui::Color kBlack = Rgb(34, 36, 40);
constexpr ui::Color kWhite = Rgb(250, 250, 246);
constexpr ui::Color kBlue = Rgb(40, 96, 220);
constexpr ui::Color kRed = Rgb(255, 32, 24);
constexpr ui::Color kGreen = Rgb(30, 160, 70);

// The pins are strips one pixel longer than the body at top and bottom. The body is drawn over
// them, so just their ends show, and the caller must leave a free row on both sides.
void DrawChip(Canvas& canvas, const ui::Rect& body) {
  for (int x = body.x + 1; x < body.right() - 1; x += 3) {
    canvas.Fill({x, body.y - 1, 1, body.height + 2}, kSteel);
  }
  canvas.Fill(body, kBlack);
}

// A card seen from the component side. The upper two thirds stay clear for the trim pots.
ui::Bitmap Board(int width, int height, int chip_width) {
  Canvas canvas(width, height);
  // The lowest 6 rows are left for the gold contacts, and the last 5 columns for the parts that
  // stand out from the card.
  const int body_height = height - 6;
  canvas.Box({0, 0, width - 5, body_height}, kLaminate, kLaminateEdge);
  for (int y = 9; y < body_height - 14; y += 9) canvas.Line(4, y, width - 18, y, kTrack);
  // Chips repeat with a gap of 9 while they stay clear of the connector at the right. A width of
  // 230 with chips of 22 gives six, at x 8, 39, 70, 101, 132 and 163.
  for (int x = 8; x + chip_width < width - 22; x += chip_width + 9) {
    DrawChip(canvas, {x, body_height - 11, chip_width, 7});
  }
  const ui::Rect edge_connector{width / 2, body_height - 1, width / 2 - 26, 7};
  canvas.Fill(edge_connector, kLaminateEdge);
  for (int x = edge_connector.x + 1; x < edge_connector.right() - 2; x += 3) {
    canvas.Fill({x, body_height, 2, 6}, kGold);
  }
  canvas.Box({width - 15, 10, 15, body_height - 20}, kBlack, kSteel);
  // Drawn last, so that the bracket crosses in front of the connector.
  canvas.Box({width - 6, 0, 3, height}, kSteel, Rgb(120, 126, 134));
  return canvas.bitmap();
}

// The pot at rest and, where the strip has room for a second frame, the pot lit.
ui::Bitmap PotStrip(int width, int height, int pot_width) {
  Canvas canvas(width, height);
  // Whole frames only: a strip of 23 with pots of 11 gets frames at 0 and 11, while one of 17 with
  // a pot of 14 gets just the first. Columns left over stay transparent. The pot width must be
  // above 0 or the loop would not end.
  for (int x = 0; x + pot_width <= width; x += pot_width) {
    const bool lit = x > 0;
    canvas.Box({x, 0, pot_width, height}, lit ? kRed : kBlue, lit ? Rgb(255, 240, 0) : kWhite);
    const int screw_x = x + pot_width / 2;
    canvas.Disc(screw_x, 5, 3, lit ? kWhite : kGold);
    canvas.Line(screw_x - 2, 5, screw_x + 2, 5, kBlack);
  }
  return canvas.bitmap();
}

// A bench meter with its needle on the mark, wired to a board.
Canvas MeterAndBoard() {
  // Returned as a Canvas and not as a bitmap, so that CalibratedBoard can go on drawing over it.
  Canvas canvas(112, 140, Rgb(226, 234, 242));
  canvas.Box({10, 10, 92, 72}, Rgb(70, 80, 96), kBlack);
  canvas.Box({16, 16, 80, 48}, kWhite, kBlack);
  for (int tick = -5; tick <= 5; ++tick) {
    // The ticks are 10 degrees apart, up to 50 on either side of the vertical, around a centre at
    // (56, 62). Tick 3 starts at (73, 33). The cosine is subtracted because y grows downwards.
    const double angle = tick * std::numbers::pi / 18;
    const auto x = [&](int radius) { return 56 + std::lround(radius * std::sin(angle)); };
    const auto y = [&](int radius) { return 62 - std::lround(radius * std::cos(angle)); };
    canvas.Line(x(34), y(34), x(41), y(41), tick == 0 ? kGreen : kBlack, tick == 0 ? 1 : 0);
  }
  canvas.Line(56, 60, 56, 30, kRed);
  canvas.Disc(56, 59, 3, kBlack);
  canvas.Box({8, 104, 96, 26}, kLaminate, kLaminateEdge);
  for (int x = 52; x < 96; x += 3) canvas.Fill({x, 130, 2, 4}, kGold);
  DrawChip(canvas, {42, 116, 26, 8});
  canvas.Line(38, 73, 26, 110, kRed, 1);
  canvas.Line(74, 73, 86, 110, kBlack, 1);
  canvas.Disc(38, 73, 4, kRed);
  canvas.Disc(74, 73, 4, kBlack);
  return canvas;
}

ui::Bitmap CalibratedBoard() {
  Canvas canvas = MeterAndBoard();
  // The white disc is 2 pixels larger than the green one and leaves a ring around it. The two
  // lines meet at (53, 99) to form the check mark.
  canvas.Disc(56, 92, 19, kWhite);
  canvas.Disc(56, 92, 17, kGreen);
  canvas.Line(47, 93, 53, 99, kWhite, 2);
  canvas.Line(53, 99, 65, 85, kWhite, 2);
  return canvas.bitmap();
}

// The supply, from its plus pole through the ammeter into the board, and back from the board's
// ground.
ui::Bitmap CurrentLoop() {
  Canvas canvas(182, 59);
  canvas.Line(24, 14, 136, 14, kRed);
  canvas.Line(24, 14, 24, 29, kRed);
  canvas.Line(24, 36, 24, 50, kBlack);
  canvas.Line(24, 50, 136, 50, kBlack);
  // The long thin plate is the plus pole and the short thick one the minus pole, with the gap
  // between them left open.
  canvas.Fill({12, 29, 25, 2}, kBlack);
  canvas.Fill({18, 35, 13, 3}, kBlack);
  canvas.Line(4, 22, 10, 22, kRed);
  canvas.Line(7, 19, 7, 25, kRed);
  canvas.Line(4, 41, 10, 41, kBlack);

  // Covers the wire drawn earlier, so the meter appears to sit in it. The black disc leaves a ring
  // one pixel wide around the white one.
  canvas.Disc(80, 14, 12, kBlack);
  canvas.Disc(80, 14, 11, kWhite);
  canvas.Line(75, 20, 80, 7, kBlack);
  canvas.Line(85, 20, 80, 7, kBlack);
  canvas.Line(77, 16, 83, 16, kBlack);

  // Covers the ends of both wires, which the gold pads then mark on the board.
  canvas.Box({132, 4, 48, 53}, kLaminate, kLaminateEdge);
  DrawChip(canvas, {148, 27, 24, 8});
  canvas.Disc(138, 14, 3, kGold);
  canvas.Disc(138, 50, 3, kGold);
  return canvas.bitmap();
}

// A header of two rows, with the top one marked.
ui::Bitmap Jumper() {
  Canvas canvas(62, 17, kBlack);
  canvas.Box({0, 0, 62, 9}, kRed, kRed);
  for (int x = 6; x < 62; x += 12) {
    canvas.Fill({x, 3, 3, 3}, kWhite);
    canvas.Fill({x, 11, 3, 3}, kGold);
  }
  return canvas.bitmap();
}

// Holds functions, not bitmaps, so building the table draws nothing. For a board the arguments are
// overall width, height and chip width.
const std::map<int, std::function<ui::Bitmap()>>& Drawings() {
  static const std::map<int, std::function<ui::Bitmap()>> drawings = {
      {144, [] { return PotStrip(23, 16, 11); }},
      {154, [] { return PotStrip(17, 13, 9); }},
      {197, [] { return PotStrip(17, 13, 14); }},
      {203, [] { return PotStrip(20, 11, 20); }},
      {148, [] { return Board(230, 58, 22); }},
      {149, [] { return Board(288, 58, 22); }},
      {150, [] { return Board(376, 58, 22); }},
      {152, [] { return Board(207, 58, 16); }},
      {153, [] { return Board(400, 58, 28); }},
      {155, [] { return Board(209, 58, 25); }},
      {156, [] { return Board(293, 58, 19); }},
      {158, [] { return Board(200, 50, 19); }},
      {160, [] { return Board(397, 58, 16); }},
      {161, [] { return Board(398, 58, 25); }},
      {163, [] { return Board(320, 58, 22); }},
      {190, [] { return Board(289, 58, 28); }},
      {195, [] { return Board(288, 58, 16); }},
      {199, [] { return Board(314, 58, 25); }},
      {219, [] { return Board(376, 58, 37); }},
      {kCurrentLoopPicture, CurrentLoop},
      {kJumperPicture, Jumper},
      {kMeterPicture, [] { return MeterAndBoard().bitmap(); }},
      {kDonePicture, CalibratedBoard},
  };
  return drawings;
}

}  // namespace

// References stay valid as more pictures are added, since inserting into a std::map does not move
// its elements. An unknown identifier throws before anything is stored.
const ui::Bitmap& Picture(int id) {
  static std::map<int, ui::Bitmap> drawn;
  if (!drawn.contains(id)) drawn.emplace(id, Drawings().at(id)());
  return drawn.at(id);
}

}  // namespace resources
