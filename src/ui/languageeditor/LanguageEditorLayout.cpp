/*
 * Builds the list of controls of the language editor: group boxes, and in them a label and an edit
 * field for each line of a language file. The tables here hold only positions and the group
 * captions; names and texts of labels and fields come from LanguageLines(), joined by line number.
 * makeLayout() merges the two into flat rows, and LanguageEditorLayout() keeps the result after
 * the first call.
 */
#include "ui/languageeditor/LanguageEditorLayout.h"

#include "ui/LanguageLines.h"

#include <vector>

namespace velkrin {

namespace {

constexpr int kFieldHeight = 21;

// Where the field of a language file's line and its label stand, inside
// their group box.
struct FieldPlace {
  int line;
  int left;
  int top;
  int labelLeft;
  int labelTop;
};

// One field width serves the whole group, so a FieldPlace carries only positions.
struct GroupPlace {
  const char *name;
  ControlGeometry geometry; // inside the scroll box
  const char *caption;
  int fieldWidth;
  std::span<const FieldPlace> fields; // in tab order
};

constexpr FieldPlace kGbLabelFields[] = {
    {4, 8, 48, 8, 32},        {12, 224, 48, 224, 32},   {5, 8, 96, 8, 80},        {13, 224, 96, 224, 80},
    {6, 8, 144, 8, 128},      {14, 224, 144, 224, 128}, {21, 224, 192, 224, 176}, {7, 8, 192, 8, 176},
    {3, 224, 240, 224, 224},  {24, 8, 240, 8, 224},     {23, 224, 288, 224, 272}, {20, 8, 288, 8, 272},
    {26, 8, 336, 8, 320},     {17, 224, 336, 224, 320}, {16, 8, 432, 8, 416},     {27, 8, 384, 8, 368},
    {28, 224, 383, 224, 368}, {29, 224, 431, 224, 416}, {32, 8, 480, 8, 464},     {33, 224, 479, 224, 464},
};

constexpr FieldPlace kGbTabsFields[] = {
    {2, 80, 16, 8, 24}, {19, 80, 40, 8, 48}, {22, 80, 64, 8, 72}, {25, 80, 112, 8, 120}, {31, 80, 88, 8, 96},
};

constexpr FieldPlace kGbServiceInfoFields[] = {
    {1, 8, 40, 8, 24},
};

constexpr FieldPlace kGroupBox1Fields[] = {
    {15, 8, 41, 8, 24},
    {18, 224, 41, 232, 24},
    {30, 8, 89, 8, 72},
    {34, 224, 89, 224, 72},
};

constexpr FieldPlace kGroupBox2Fields[] = {
    {8, 8, 41, 8, 25},
    {9, 8, 97, 8, 81},
    {10, 232, 41, 232, 25},
    {11, 232, 97, 232, 81},
};

// The group boxes in their tab order inside the scroll box (top to bottom
// they are gbServiceInfo, gbTabs, gbLabel, GroupBox1, GroupBox2).
constexpr GroupPlace kGroups[] = {
    {"gbLabel", {7, 241, 385, 510}, "Надписи", 97, kGbLabelFields},
    {"gbTabs", {6, 83, 385, 150}, "Вкладки", 121, kGbTabsFields},
    {"gbServiceInfo", {6, 3, 385, 70}, "Служебная инфа", 121, kGbServiceInfoFields},
    {"GroupBox1", {8, 752, 385, 150}, "Кнопки", 97, kGroupBox1Fields},
    {"GroupBox2", {8, 905, 385, 130}, "Погода", 97, kGroupBox2Fields},
};

// Each group's row goes in before the rows that name it as their parent, and each label right
// before its field. The five groups and 34 lines give 5 + 2 * 34 = 73 rows.
std::vector<ControlLayout> makeLayout() {
  constexpr auto Label = ControlKind::Label;
  constexpr auto FileLineEdit = ControlKind::FileLineEdit;
  constexpr auto GroupBox = ControlKind::GroupBox;
  std::vector<ControlLayout> rows;
  for (const GroupPlace &group : kGroups) {
    rows.push_back({group.name, GroupBox, "sbMainContent", group.geometry, group.caption});
    for (const FieldPlace &field : group.fields) {
      // Line numbers start at 1 and the table at 0; a line in the tables above must be from 1 to
      // kLanguageLineCount, since the index is not checked.
      const LanguageLine &line = LanguageLines()[static_cast<std::size_t>(field.line - 1)];
      rows.push_back({line.editorLabel, Label, group.name, {field.labelLeft, field.labelTop}, line.editorCaption});
      rows.push_back({line.editorField,
                      FileLineEdit,
                      group.name,
                      {field.left, field.top, group.fieldWidth, kFieldHeight},
                      line.editorInitialText,
                      {},
                      false,
                      line.editorLabel});
    }
  }
  return rows;
}

} // namespace

std::span<const ControlLayout> LanguageEditorLayout() {
  // Built once, on the first call, and never changed after, so spans handed out earlier stay
  // valid.
  static const std::vector<ControlLayout> rows = makeLayout();
  return rows;
}

} // namespace velkrin
