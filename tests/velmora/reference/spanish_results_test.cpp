// Results in Spanish: the citations the results make, and the words joined around them,
// come from the Spanish table ("Tabla 310.16, NEC 2023"); section numbers and the
// edition's name stay as the code prints them, and the English results are unchanged.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "reference_fixture.h"
#include "velmora/reference/catalogue.h"

namespace velmora {
namespace {

const Text_Table& Spanish() {
  static const Text_Table table = Build_Text_Table("Language_Spanish");
  return table;
}

// An English word of the code's labels left in a text.
const std::regex English_Label_Word(R"(\b(Table|Tables|Chapter|Annex|Example|Article|Part|Note|Exception|Informational|informational|formerly)\b|\)? and \(?| or less| to [0-9])");

TEST(Spanish_Labels, TakeTheWordsOfTheTableWholeAndLeaveNumbersAsPrinted) {
  const struct {
    const char* english;
    const char* spanish;
  } cases[] = {
      {"Table 310.16", "Tabla 310.16"},
      {"Tables 430.247 to 430.250", "Tablas 430.247 a 430.250"},
      {"Chapter 9, Table 1", "Capítulo 9, Tabla 1"},
      {"Table 250.66, Note 1", "Tabla 250.66, Nota 1"},
      {"430.52(C)(1) Exception No. 1", "430.52(C)(1) Excepción No. 1"},
      {"210.19(A)(1) Informational Note No. 4", "210.19(A)(1) Nota Informativa No. 4"},
      {"215.2(A), informational note", "215.2(A), nota informativa"},
      {"Article 110, Part II (600 V or less)", "Artículo 110, Parte II (600 V o menos)"},
      {"Annex D, Example D7", "Anexo D, Ejemplo D7"},
      {"Article 235 (formerly Table 225.61)", "Artículo 235 (antes Tabla 225.61)"},
      {"250.122(F)(1) and (F)(2)", "250.122(F)(1) y (F)(2)"},
      // Whole words only: a word of the table inside another word, or a section's
      // letters, stay.
      {"Tablet 310.15(B)(3)(a) toward Parts", "Tablet 310.15(B)(3)(a) toward Parts"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Localized_Label(c.english, Spanish()), c.spanish);
    EXPECT_EQ(Localized_Label(c.english, fixture::Texts()), c.english);
  }
  // A table without the words leaves labels as they are.
  EXPECT_EQ(Localized_Label("Table 310.16", Text_Table::object()), "Table 310.16");
}

TEST(Spanish_Labels, EveryLabelOfEveryEditionIsSpanishAndEnglishStaysAsItWas) {
  for (const auto edition : Code_Editions)
    for (const auto& [id, label] : Edition_Data()["labels"].items()) {
      SCOPED_TRACE(Code_Edition_Name(edition) + " " + id);
      const std::string english = Code_Label(id, edition);
      EXPECT_EQ(Code_Label(id, edition, fixture::Texts()), english);
      const std::string spanish = Code_Label(id, edition, Spanish());
      EXPECT_FALSE(std::regex_search(spanish, English_Label_Word)) << spanish;
      // The numbering the electrician looks up is the same.
      static const std::regex numbering(R"([0-9][0-9.]*(\([A-Za-z0-9]+\))*)");
      auto numbers = [](const std::string& text) {
        std::vector<std::string> found;
        for (std::sregex_iterator i(text.begin(), text.end(), numbering), end; i != end; ++i) found.push_back(i->str());
        return found;
      };
      EXPECT_EQ(numbers(spanish), numbers(english)) << spanish;
    }
}

// The same inputs as saved in English, computed in Spanish.
Calculation_Results In_Spanish(int number, const Results_Array& english_values) {
  static const Reference_Tables tables = Build_Reference_Tables(Spanish());
  const auto& calculation = fixture::Calculation(number);
  const auto values =
      Translated_Values(calculation, english_values, Spanish(), {&fixture::Texts()}, Default_Code_Edition());
  return Compute_Results(calculation, values, tables, Spanish(), fixture::Standard_Fahrenheit());
}

TEST(Spanish_Results, CiteTheCodeInSpanish) {
  const std::string Half = "\u00BD\"";
  const struct {
    int number;
    Results_Array values;  // as saved in English
    std::vector<std::pair<std::string, std::string>> citations;  // English, and the same in Spanish
  } cases[] = {
      {37,  // conductor ampacity
       {std::string("Copper"), std::string("75"), std::string("100"), std::string("100"), std::string("6"), 1.0},
       {{"1/0 (Table 310.16, NEC 2023)", "1/0 (Tabla 310.16, NEC 2023)"},
        {"80% (Table 310.15(C)(1), NEC 2023)", "80% (Tabla 310.15(C)(1), NEC 2023)"},
        {"75\u00B0C (167\u00B0F) Table 310.16\n", "75\u00B0C (167\u00B0F) Tabla 310.16\n"}}},
      {60,  // motor branch circuit: two labels joined, and the overload's share of the nameplate
       {std::string("Three Phase AC"), std::string("5.000"), std::string("460"),
        std::string("Design B Energy-Efficient"), std::string("Instantaneous-Trip Breaker"), std::string("Yes"),
        std::string("Copper"), 7.2},
       {{"14 AWG (Table 310.16 and 110.14(C), NEC 2023)", "14 AWG (Tabla 310.16 y 110.14(C), NEC 2023)"},
        {"90 A (430.52(C)(1)(a) and Table 240.6(A), NEC 2023)", "90 A (430.52(C)(1)(a) y Tabla 240.6(A), NEC 2023)"},
        {"9 A (125% of 7.2 A) (430.32(A)(1), NEC 2023)", "9 A (125% de 7.2 A) (430.32(A)(1), NEC 2023)"}}},
      {61,  // conduit fill
       {fixture::Conduit_Type(1), Half, 3.0, std::string("THHN"), std::string("12 AWG"), 1.0, std::string("THHN"),
        std::string("10 AWG"), 0.0, std::string(), std::string()},
       {{"0.304 in\u00B2 (Chapter 9, Table 4, NEC 2023)", "0.304 in\u00B2 (Cap\u00EDtulo 9, Tabla 4, NEC 2023)"},
        {"(Chapter 9, Table 4 and Chapter 9, Table 1, NEC 2023)",
         "(Cap\u00EDtulo 9, Tabla 4 y Cap\u00EDtulo 9, Tabla 1, NEC 2023)"}}},
      {59,  // voltage drop: the informational notes the text names
       {std::string("Three Phase"), std::string("Aluminum"), std::string("4/0"),
        std::string("Steel Conduit (AC, Table 9)"), 480.0, 100.0, 250.0, 0.85},
       {{"0.11 (Chapter 9, Table 9, NEC 2023)", "0.11 (Cap\u00EDtulo 9, Tabla 9, NEC 2023)"},
        {"215.2(A), informational note (NEC 2023)", "215.2(A), nota informativa (NEC 2023)"}}},
      {38,  // motor full-load current
       {std::string("Three Phase AC"), std::string("5.000"), std::string("460")},
       {{"7.6 (Table 430.250, NEC 2023)", "7.6 (Tabla 430.250, NEC 2023)"}}},
      {46,  // overhead clearances: a section that moved
       {fixture::Velmora_Entry("Service_Drop_Table", 1)},
       {{"Article 235 (formerly 225.60), NEC 2023", "Art\u00EDculo 235 (antes 225.60), NEC 2023"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const auto english = fixture::Calculate(c.number, c.values);
    const auto spanish = In_Spanish(c.number, c.values);
    ASSERT_FALSE(english.Is_Alert) << english.Alert_Text;
    ASSERT_FALSE(spanish.Is_Alert) << spanish.Alert_Text;
    for (const auto& [in_english, in_spanish] : c.citations) {
      EXPECT_NE(english.Results_Text.find(in_english), std::string::npos) << in_english;
      EXPECT_NE(spanish.Results_Text.find(in_spanish), std::string::npos) << in_spanish << "\n" << spanish.Results_Text;
    }
    EXPECT_FALSE(std::regex_search(spanish.Results_Text, English_Label_Word)) << spanish.Results_Text;
    EXPECT_TRUE(spanish.Results_Text.ends_with("\nEdici\u00F3n del c\u00F3digo: NEC 2023")) << spanish.Results_Text;
    EXPECT_TRUE(english.Results_Text.ends_with("\nCode Release: NEC 2023"));
  }
}

}  // namespace
}  // namespace velmora
