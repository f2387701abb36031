// Reading vector frame sets (VFSET.dat): one keyword per line, its values on
// the rest of the line. Loading is all or nothing.
#include <string>

#include "data/DataFile.h"
#include "data/KeywordTable.h"
#include "platform/Pixels.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "vector/VFrame.h"

namespace {

// Largest PIXELS count of one entity.
constexpr int kMaxPixelPairs = 65535;

// Shared state of one load pass. Each keyword handler reads its values from the reader and adds to
// `set` through `frame`. `set` is either given by the caller or made by FS: and then owned through
// `created`. `frame` and `image` point into that set and are only borrowed here.
struct FrameLoader {
  const std::string& directory;
  DataFileReader& reader;
  VFrameSet* set;             // none until FS:
  VFrame* frame = nullptr;    // the current frame
  CBArray* image = nullptr;   // the current image (IC keywords edit it)
  // The colour of the IC edits, written by ICCOLOR through MakePixel. It keeps its value for the
  // rest of the pass, across frames.
  uint8_t editColour[4] = {0, 0, 0, 0};
  // Owns the set made by FS:. ReadFrameLines hands it out only when the whole pass succeeds;
  // otherwise it is destroyed with the loader.
  std::unique_ptr<VFrameSet> created;

  // A null rest of line becomes an empty string. The handler then scans no values and fails on its
  // first required one.
  std::string Rest() {
    const char* t = reader.ReadRestOfLine();
    return t ? std::string(t) : std::string();
  }

  // A new entity of the current frame, or none (no frame, or full).
  VEntity* NewEntity(uint16_t type) {
    // Entity keywords that come before any F: end the load here.
    if (!frame) return nullptr;
    VEntity* e = frame->FirstFree();
    if (!e) return nullptr;
    *e = VEntity();
    e->type = type;
    return e;
  }

  // Reads n values in order and stops at the first one missing. The values after that one are left
  // unset, so callers must not use them on false.
  bool Ints(ScanCursor& s, int32_t* out, int n) {
    for (int i = 0; i < n; ++i)
      if (!s.Int(out[i])) return false;
    return true;
  }
  bool U16s(ScanCursor& s, uint16_t* out, int n) {
    for (int i = 0; i < n; ++i)
      if (!s.U16(out[i])) return false;
    return true;
  }

  // The path is the set's directory, a backslash and the name. Images whose elements are not 4
  // bytes are refused, because MakePixel and the edit colour work with 4-byte pixels.
  std::unique_ptr<CBArray> LoadImage(const std::string& name) {
    auto a = std::make_unique<CBArray>();
    if (!a->Load(directory + "\\" + name) || a->ElementSize() != 4) return nullptr;
    return a;
  }

  // The IC keywords need a current frame and a current image.
  bool Editing() const { return frame && image; }
  // An image-edit step that failed: its error line, and the load ends.
  static bool EditFailed(const char* what) {
    // Always returns false, so `step || EditFailed(...)` yields false exactly when the step
    // failed.
    PrintLine("ERROR (%s): Failed", what);
    return false;
  }

  bool Line(const char* kw);
  bool Coords4(uint16_t type);
  bool CLine();
  bool PPatBox();
  bool Pixels();
  bool ImageRefCopy();
};

// All four values are parsed before the entity is taken, so a short line adds nothing. Each value
// is narrowed to int16_t, which wraps out-of-range input: 40000 is stored as -25536.
bool FrameLoader::Coords4(uint16_t type) {
  std::string text = Rest();
  ScanCursor s(text);
  int32_t v[4];
  if (!Ints(s, v, 4)) return false;
  VEntity* e = NewEntity(type);
  if (!e) return false;
  for (int i = 0; i < 4; ++i) e->c[i] = int16_t(v[i]);
  return true;
}

// The options may come in any order after the four coordinates. A repeated option keeps its last
// value. The entity is only created after every option has parsed, so a bad option leaves the
// frame unchanged.
bool FrameLoader::CLine() {
  std::string text = Rest();
  ScanCursor s(text);
  int32_t v[4];
  if (!Ints(s, v, 4)) return false;
  uint8_t rt = 0;
  float phase = 0.0f;
  std::string word;
  while (s.Word(word)) {
    if (word == "-RT") {
      int32_t n;
      if (!s.Int(n)) {
        PrintLine("ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param");
        return false;
      }
      // Only the low 8 bits are kept: -RT 300 stores 44.
      rt = uint8_t(n);
    } else if (word == "-RAM") {
      if (!s.Float(phase)) {
        PrintLine("ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param");
        return false;
      }
    } else {
      PrintLine("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: %s", word.c_str());
      return false;
    }
  }
  VEntity* e = NewEntity(VECLine);
  if (!e) return false;
  for (int i = 0; i < 4; ++i) e->c[i] = int16_t(v[i]);
  e->b = rt;
  e->f[0] = phase;
  return true;
}

// Width and height go into u, the two gaps into rgb[0] and rgb[1] (low 8 bits each), and the
// offset into rgb[2] and rgb[3]. The renderer draws the pattern unscaled when b, the -FAST mark,
// is set.
bool FrameLoader::PPatBox() {
  std::string text = Rest();
  ScanCursor s(text);
  uint16_t v[4];
  if (!U16s(s, v, 4)) return false;
  uint8_t fast = 0, ox = 0, oy = 0;
  std::string word;
  while (s.Word(word)) {
    if (word == "-OFFSET") {
      uint16_t x, y;
      if (!s.U16(x)) {
        PrintLine("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X");
        return false;
      }
      if (!s.U16(y)) {
        PrintLine("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y");
        return false;
      }
      // The offset is read as 16 bits but stored in 8: -OFFSET 260 3 keeps 4 and 3.
      ox = uint8_t(x);
      oy = uint8_t(y);
    } else if (word == "-FAST") {
      fast = 1;
    } else {
      PrintLine("ERROR (LoadCreateVFrameSet/PPATBOX): Invalid option: %s", word.c_str());
      return false;
    }
  }
  VEntity* e = NewEntity(VEPPatBox);
  if (!e) return false;
  e->b = fast;
  e->u[0] = v[0];
  e->u[1] = v[1];
  e->rgb[0] = uint8_t(v[2]);
  e->rgb[1] = uint8_t(v[3]);
  e->rgb[2] = ox;
  e->rgb[3] = oy;
  return true;
}

// The count is on the keyword's line; the pairs may run over further lines.
bool FrameLoader::Pixels() {
  // Reads through the reader, not a line cursor, so the 2·n values may span lines. The following
  // SkipLine drops the rest of the line holding the last value. A count of 0 gives an entity with
  // no points.
  int n = 0;
  if (!reader.ReadInt(&n) || n < 0 || n > kMaxPixelPairs) return false;
  if (!frame) return false;
  std::vector<int16_t> points;
  // With the count capped at 65535, the reserve is at most 131070 values.
  points.reserve(size_t(n) * 2);
  for (int i = 0; i < 2 * n; ++i) {
    int v;
    if (!reader.ReadInt(&v)) return false;
    points.push_back(int16_t(v));
  }
  VEntity* e = NewEntity(VEPixels);
  if (!e) return false;
  e->points = std::move(points);
  return true;
}

// The copy, not the source, becomes the current image. The IC keywords that follow therefore edit
// this frame's own array.
bool FrameLoader::ImageRefCopy() {
  std::string text = Rest();
  ScanCursor s(text);
  uint16_t frameID;
  int16_t number;
  // Needs a set and a current frame. The frame ID is looked up in the set, so it must name a frame
  // that an earlier F: added.
  if (!s.U16(frameID) || !s.S16(number) || !frame || !set) return false;
  VFrame* from = set->Get(frameID);
  if (!from) {
    PrintLine("ERROR (IMAGEREFCOPY): Could not get frame %d", frameID);
    return false;
  }
  CBArray* source = GetFrameImage(from, number);
  if (!source) {
    PrintLine("ERROR (IMAGEREFCOPY): Could not get image %d", number);
    return false;
  }
  auto copy = std::make_unique<CBArray>();
  if (!copy->InitByCopy(*source)) {
    PrintLine("ERROR (IMAGEREFCOPY): Could not init new image by copy");
    return false;
  }
  VEntity* e = NewEntity(VEImage);
  if (!e) {
    PrintLine("ERROR (IMAGEREFCOPY): Could not create add new image to frame");
    return false;
  }
  e->image = std::move(copy);
  image = e->image.get();
  return true;
}

// ---- the keywords; each returns false when the load must end

bool ReadSet(FrameLoader& f) {
  // FS: may appear once, and not when the caller supplied a set. Both cases end the load. If Init
  // fails, `set` stays null and the load ends.
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t n;
  if (!s.Int(n) || f.set) return false;
  f.created = std::make_unique<VFrameSet>();
  if (!f.created->Init(n)) return false;
  f.set = f.created.get();
  return true;
}

// The raw pointer is taken before the move, since `frame` is empty afterwards. Clearing `image`
// makes IC keywords fail until the new frame has its own image, rather than editing the previous
// frame's.
bool ReadFrame(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  uint16_t id;
  int32_t capacity;
  if (!s.U16(id) || !s.Int(capacity) || !f.set) return false;
  auto frame = std::make_unique<VFrame>();
  if (!frame->Init(capacity)) return false;
  VFrame* raw = frame.get();
  if (!f.set->AddNext(id, std::move(frame))) return false;
  f.frame = raw;
  f.image = nullptr;
  return true;
}

// One handler for LINE, VFILL, HFILL and BOX; the entity type is the template argument.
template <uint16_t Type>
bool ReadCoords4(FrameLoader& f) {
  return f.Coords4(Type);
}

// x, y1, y2 and an optional mode.
bool ReadHFillFVL(FrameLoader& f) {
  // The mode's return value is ignored: without a mode, v[3] keeps its 0, which the renderer
  // treats like any value other than 1 or 2 (right).
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t v[4] = {0, 0, 0, 0};
  if (!f.Ints(s, v, 3)) return false;
  s.Int(v[3]);
  VEntity* e = f.NewEntity(VEHFillFVL);
  if (!e) return false;
  for (int i = 0; i < 3; ++i) e->c[i] = int16_t(v[i]);
  e->b = uint8_t(v[3]);
  return true;
}

// The frame is checked before the file is read, so no image is loaded for a line that will fail
// anyway.
bool ReadImage(FrameLoader& f) {
  std::string text = f.Rest(), name;
  ScanCursor s(text);
  if (!s.Word(name) || !f.frame) return false;
  std::unique_ptr<CBArray> a = f.LoadImage(name);
  if (!a) return false;
  VEntity* e = f.NewEntity(VEImage);
  if (!e) return false;
  e->image = std::move(a);
  f.image = e->image.get();
  return true;
}

// Nothing is checked here. The frame ID and position are resolved at render time, where frame ID 0
// means the drawing frame and the referenced entity must be an image.
bool ReadImageRef(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  uint16_t v[2];
  if (!f.U16s(s, v, 2)) return false;
  VEntity* e = f.NewEntity(VEImageRef);
  if (!e) return false;
  e->u[0] = v[0];
  e->u[1] = v[1];
  return true;
}

// FRAME keeps the frame ID, TYPE the low 8 bits of the drawing variant.
template <uint16_t Type>
bool ReadOneValue(FrameLoader& f) {
  // `if constexpr` picks the field at compile time. FRAME keeps the full 16-bit ID, while TYPE
  // keeps only the low 8 bits: 258 is stored as 2.
  std::string text = f.Rest();
  ScanCursor s(text);
  uint16_t v;
  if (!s.U16(v)) return false;
  VEntity* e = f.NewEntity(Type);
  if (!e) return false;
  if constexpr (Type == VEFrame) e->u[0] = v;
  else e->b = uint8_t(v);
  return true;
}

// Stored as red, green, blue, each narrowed to 8 bits. The renderer writes them into its colour in
// reverse byte order.
bool ReadColour(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t v[3];
  if (!f.Ints(s, v, 3)) return false;
  VEntity* e = f.NewEntity(VEColor);
  if (!e) return false;
  for (int i = 0; i < 3; ++i) e->rgb[i] = uint8_t(v[i]);
  return true;
}

// `b` starts at 0 from NewEntity's reset, so only the bits of nonzero values are set: REV 1 0 0 5
// gives VRevX1 | VRevY2.
bool ReadReverse(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t v[4];
  if (!f.Ints(s, v, 4)) return false;
  VEntity* e = f.NewEntity(VERev);
  if (!e) return false;
  const uint8_t bits[4] = {VRevX1, VRevY1, VRevX2, VRevY2};
  for (int i = 0; i < 4; ++i)
    if (v[i] != 0) e->b |= bits[i];
  return true;
}

// SCALE, RA, RA2 and CSCALE all store their two floats in f[0] and f[1]; only the entity type
// differs.
template <uint16_t Type>
bool ReadFloatPair(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  float a, b;
  if (!s.Float(a) || !s.Float(b)) return false;
  VEntity* e = f.NewEntity(Type);
  if (!e) return false;
  e->f[0] = a;
  e->f[1] = b;
  return true;
}

// Both values are narrowed to int16_t like the coordinates.
bool ReadOffset(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t v[2];
  if (!f.Ints(s, v, 2)) return false;
  VEntity* e = f.NewEntity(VEOffset);
  if (!e) return false;
  e->c[0] = int16_t(v[0]);
  e->c[1] = int16_t(v[1]);
  return true;
}

// Reads no values; any text after the keyword is dropped by the loop's SkipLine.
template <uint16_t Type>
bool ReadBare(FrameLoader& f) {
  return f.NewEntity(Type) != nullptr;
}

// ---- the image-edit keywords: they change the current image and add no entity

bool ReadEditColour(FrameLoader& f) {
  // The values are parsed before the frame and image are checked. ICCOLOR fails when no image is
  // current, even though it only sets a colour.
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t v[3];
  if (!f.Ints(s, v, 3) || !f.Editing()) return false;
  MakePixel(f.editColour, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]));
  return true;
}

// `from` is built by the same MakePixel as the edit colour, so both use the same byte layout for
// the comparison.
bool ReplaceImageColour(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  int32_t v[3];
  if (!f.Ints(s, v, 3) || !f.Editing()) return false;
  uint8_t from[4];
  MakePixel(from, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]));
  return f.image->ReplaceColour(from, f.editColour) || FrameLoader::EditFailed("ICREPIMAGECOLOR");
}

// The source file is loaded anew for each ICCOPYIMAGE and freed when the call returns. Its six
// numbers are the destination x, y and the source corners, in that order.
bool CopyIntoImage(FrameLoader& f) {
  std::string text = f.Rest();
  ScanCursor s(text);
  std::string name;
  uint16_t v[6];
  if (!s.Word(name) || !f.U16s(s, v, 6) || !f.Editing()) return false;
  std::unique_ptr<CBArray> source = f.LoadImage(name);
  if (!source || !f.image->CopyRegion(*source, v[0], v[1], v[2], v[3], v[4], v[5]))
    return FrameLoader::EditFailed("ICCOPYIMAGE");
  return true;
}

// ICIMAGEBOX, ICIMAGELINE, ICIMAGEVFILL: four coordinates on the current image.
bool EditImage(FrameLoader& f, int (*edit)(CBArray&, const uint8_t*, const uint16_t*), const char* what) {
  // The edit is passed as a plain function pointer, which the capture-free lambdas below convert
  // to. A zero result from the edit is reported under `what`.
  std::string text = f.Rest();
  ScanCursor s(text);
  uint16_t v[4];
  if (!f.U16s(s, v, 4) || !f.Editing()) return false;
  return edit(*f.image, f.editColour, v) || FrameLoader::EditFailed(what);
}

bool FillImageBox(FrameLoader& f) {
  return EditImage(
      f, [](CBArray& a, const uint8_t* c, const uint16_t* v) { return a.FillRect(c, v[0], v[1], v[2], v[3]); },
      "ICIMAGEBOX");
}

bool DrawImageLine(FrameLoader& f) {
  return EditImage(
      f, [](CBArray& a, const uint8_t* c, const uint16_t* v) { return a.PlotLine(c, v[0], v[1], v[2], v[3]); },
      "ICIMAGELINE");
}

bool FillImageDown(FrameLoader& f) {
  return EditImage(
      f,
      [](CBArray& a, const uint8_t* c, const uint16_t* v) {
        // The edit colour is passed as both colours, with backwards and truncate both 0, so the
        // fill always runs downwards.
        return a.FillToBoundaryV(c, c, v[0], v[1], v[2], v[3], 0, 0);
      },
      "ICIMAGEVFILL");
}

// Each row gives the keyword, its usage, a description and the handler. Member functions are
// reached through capture-free lambdas.
constexpr KeywordRow<FrameLoader, bool> kFrameRows[] = {
    {"FS:", "<count>", "creates the frame set with this many slots", &ReadSet},
    {"F:", "<frame ID> <capacity>", "a new frame of the set; the entities that follow go into it", &ReadFrame},
    {"LINE", "<x1> <y1> <x2> <y2>", "a line in the current colour", &ReadCoords4<VELine>},
    {"VFILL", "<x1> <y1> <x2> <y2>", "a vertical fill from the line to the current colour", &ReadCoords4<VEVFill>},
    {"HFILL", "<x1> <y1> <x2> <y2>", "a horizontal fill from the line to the current colour",
     &ReadCoords4<VEHFill>},
    {"BOX", "<x1> <y1> <x2> <y2>", "a filled rectangle", &ReadCoords4<VEBox>},
    {"HFILLFVL", "<x> <y1> <y2> [<mode>]", "a horizontal fill from a vertical line (mode 1 left, 2 both, else right)",
     &ReadHFillFVL},
    {"CLINE", "<x1> <y1> <x2> <y2> [-RT <n>] [-RAM <phase>]", "a line with its own rounding and phase",
     [](FrameLoader& f) { return f.CLine(); }},
    {"PPATBOX", "<w> <h> <gap x> <gap y> [-OFFSET <x> <y>] [-FAST]", "a dot pattern in a rectangle",
     [](FrameLoader& f) { return f.PPatBox(); }},
    {"PIXELS", "<n> <x> <y> ...", "n dots (the pairs may run over further lines)",
     [](FrameLoader& f) { return f.Pixels(); }},
    {"IMAGE", "<file>", "an image file of the set's directory; it becomes the current image", &ReadImage},
    {"IMAGEREF", "<frame ID> <n>", "draws the n-th entity of a frame (0: this one) when it is an image",
     &ReadImageRef},
    {"IMAGEREFCOPY", "<frame ID> <n>", "a copy of a frame's n-th image; it becomes the current image",
     [](FrameLoader& f) { return f.ImageRefCopy(); }},
    {"FRAME", "<frame ID>", "draws another frame of the set here", &ReadOneValue<VEFrame>},
    {"TYPE", "<variant>", "drawing variant of the lines, fills and images that follow", &ReadOneValue<VEType>},
    {"COLOR", "<red> <green> <blue>", "the current colour", &ReadColour},
    {"REV", "<x1> <y1> <x2> <y2>", "mirrors the coordinates whose value is not 0", &ReadReverse},
    {"SCALE", "<x> <y>", "scale factors of the entities", &ReadFloatPair<VEScale>},
    {"RA", "<x> <y>", "rounding adjustment of both ends, only when scaled", &ReadFloatPair<VERa>},
    {"RA2", "<x> <y>", "rounding adjustment of the second ends, only when scaled", &ReadFloatPair<VERa2>},
    {"CSCALE", "<x> <y>", "what follows is drawn only at this scale or larger (up to CELSE or CEND)",
     &ReadFloatPair<VECScale>},
    {"CELSE", kNoValues, "what follows is drawn only below the CSCALE scale", &ReadBare<VECElse>},
    {"CEND", kNoValues, "ends a CSCALE block", &ReadBare<VECEnd>},
    {"OFFSET", "<x> <y>", "offset of the entities", &ReadOffset},
    {"DBGON", kNoValues, "traces the next LINE", &ReadBare<VEDbgOn>},
    {"DBG", kNoValues, "prints the drawing state", &ReadBare<VEDbg>},
    {"TEST", kNoValues, "does nothing", &ReadBare<VETest>},
    {"ICCOLOR", "<red> <green> <blue>", "the colour of the image edits that follow", &ReadEditColour},
    {"ICIMAGEBOX", "<x1> <y1> <x2> <y2>", "fills a rectangle of the current image", &FillImageBox},
    {"ICIMAGELINE", "<x1> <y1> <x2> <y2>", "draws a line on the current image", &DrawImageLine},
    {"ICIMAGEVFILL", "<x1> <y1> <x2> <y2>", "fills the current image downwards from the line", &FillImageDown},
    {"ICREPIMAGECOLOR", "<red> <green> <blue>", "replaces that colour of the current image by the edit colour",
     &ReplaceImageColour},
    {"ICCOPYIMAGE", "<file> <x> <y> <sx1> <sy1> <sx2> <sy2>", "copies a region of an image file into the current image",
     &CopyIntoImage},
};

// Built on first call as a function-local static (initialised once, even across threads) and
// shared by the loader and the docs.
const KeywordTable<FrameLoader, bool>& FrameKeywords() {
  static const KeywordTable<FrameLoader, bool> table("VFSET.dat", "vector frames", kFrameRows);
  return table;
}

// Unknown keywords are passed over.
bool FrameLoader::Line(const char* kw) {
  // A keyword not in the table returns true, so the loop goes on to the next line.
  const KeywordTable<FrameLoader, bool>::Row* row = FrameKeywords().Find(kw);
  return !row || row->read(*this);
}

int ReadFrameLines(const std::string& directory, DataFileReader& reader, VFrameSet* set,
                   VFrame** currentFrame, std::unique_ptr<VFrameSet>* created) {
  // Aggregate initialisation follows the field order: directory, reader, set, frame, image,
  // editColour, created.
  FrameLoader loader{directory, reader, set, nullptr, nullptr, {0, 0, 0, 0}, nullptr};
  if (currentFrame) loader.frame = *currentFrame;
  bool ok = true;
  // After each successful keyword, the rest of its line is skipped. The loop ends when NextKeyword
  // returns null or a handler fails.
  while (const char* kw = reader.NextKeyword()) {
    if (!loader.Line(kw)) {
      ok = false;
      break;
    }
    reader.SkipLine();
  }
  // The caller's current frame is updated even when the pass fails.
  if (currentFrame) *currentFrame = loader.frame;
  if (!ok) {
    PrintLine("ERROR (LoadCreateVFrameSet): Failed");
    return 0;
  }
  // The created set is only handed out on success; on failure it is destroyed with the loader.
  if (created) *created = std::move(loader.created);
  return 1;
}

std::unique_ptr<VFrameSet> LoadFrom(const std::string& directory, DataFileReader& reader) {
  std::unique_ptr<VFrameSet> created;
  if (!ReadFrameLines(directory, reader, nullptr, nullptr, &created)) return nullptr;
  // A file that loads without error but has no FS: line made no set, and is refused here.
  if (!created) {
    PrintLine("ERROR (LoadCreateVFrameSet): Failed");
    return nullptr;
  }
  return created;
}

}  // namespace

// The file path is the directory, a backslash and the file name. If Open fails, null is returned
// without an error line.
std::unique_ptr<VFrameSet> LoadCreateVFrameSet(const std::string& directory,
                                               const std::string& fileName) {
  DataFileReader reader;
  if (!reader.Open(directory + "\\" + fileName)) return nullptr;
  return LoadFrom(directory, reader);
}

std::unique_ptr<VFrameSet> LoadCreateVFrameSetFromText(const std::string& directory,
                                                       const std::string& text) {
  DataFileReader reader;
  reader.OpenText(text);
  return LoadFrom(directory, reader);
}

// Adds frames and entities to an existing set, continuing from *currentFrame when one is given.
// FS: always fails here because `set` is already given. Lines read before a failing one keep their
// effect on the set.
int LoadIntoVFrameSet(const std::string& directory, const std::string& text, VFrameSet* set,
                      VFrame** currentFrame) {
  if (!set) return 0;
  DataFileReader reader;
  reader.OpenText(text);
  return ReadFrameLines(directory, reader, set, currentFrame, nullptr);
}

// A single table's documentation, wrapped in a vector.
std::vector<KeywordTableDocs> VFrameSetKeywordTables() { return {FrameKeywords().Describe()}; }
