#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string_view>
#include <unordered_set>

// The word lists address recognition consults: family names, towns and districts, cities and prefectures,
// and the words that mark the start of an address.
namespace op {

// A set of words compared without regard to letter case. Copies share the same words.
class WordList {
 public:
  WordList() = default;
  explicit WordList(const QStringList &words);
  // The words are views into `text`, which the list keeps; nothing is copied.
  WordList(const QString &text, const QList<QStringView> &words);

  // True when `text` equals one of the words, ignoring letter case.
  bool contains(QStringView text) const;
  // True when one of the words occurs in `text` (an empty word never does).
  bool occursIn(QStringView text) const;
  bool isEmpty() const { return !data_ || data_->words.empty(); }
  qsizetype size() const { return data_ ? qsizetype(data_->words.size()) : 0; }

 private:
  struct Data {
    QStringList storage;  // the texts the views point into
    std::unordered_set<std::u16string_view> words;
    qsizetype longest = 0;
  };
  void build(const QString &text, const QList<QStringView> &words);
  std::shared_ptr<const Data> data_;
};

struct AddressWords {
  WordList names;   // family names of one or two characters
  WordList towns;   // towns, townships, street offices, districts and counties
  WordList cities;  // provinces, cities and prefectures, with and without 市/地区/盟
  WordList places;  // words that start an address when a piece is or contains one
};

// The lists made from the texts of the shipped resources: the divisions file with its [province], [city],
// [district] and [town] sections, and two files of one word a line ("#" starts a comment line).
AddressWords addressWordsFromTexts(const QString &divisions, const QString &familyNames, const QString &placeWords);

// The lists shipped with the program, read from the resources on first use; the same object afterwards.
const AddressWords &shippedAddressWords();

}  // namespace op
