// Demo files as records.
#include "tgl_files.h"

void TGL_FILES_appendDemoRecord(std::string *text, uint32_t frame, uint8_t buttons) {
  char record[TGL_FE_GF_DEMO_RECORD_SIZE];
  TGL_FE_GF_formatDemoRecord(frame, buttons, record);
  // Appended by length, so the record needs no NUL; the parser counts on this fixed size to find
  // each line.
  text->append(record, sizeof record);
}

std::string TGL_FILES_demoText(const std::vector<TGL_FILES_DemoRecord> &records) {
  std::string text;
  for (const TGL_FILES_DemoRecord &r : records)
    TGL_FILES_appendDemoRecord(&text, r.frame, r.buttons);
  return text;
}

// Frame numbers are not compared between records, so repeated or descending frames pass and keep
// their file order.
bool TGL_FILES_parseDemo(const std::string &text, std::vector<TGL_FILES_DemoRecord> *records) {
  records->clear();
  // A cut-off last line fails here, before any record is read; empty text passes and gives an
  // empty list.
  if (text.size() % TGL_FE_GF_DEMO_RECORD_SIZE != 0) return false;
  for (size_t at = 0; at < text.size(); at += TGL_FE_GF_DEMO_RECORD_SIZE) {
    TGL_FILES_DemoRecord r;
    char again[TGL_FE_GF_DEMO_RECORD_SIZE];
    // The length leaves out the final line feed, so only the comparison below checks that byte.
    if (!TGL_FE_GF_parseDemoRecord(text.data() + at, TGL_FE_GF_DEMO_RECORD_SIZE - 1, &r.frame,
                                   &r.buttons)) {
      records->clear();
      return false;
    }
    // Exactly the bytes a recording writes: lower-case hex, the line feed.
    TGL_FE_GF_formatDemoRecord(r.frame, r.buttons, again);
    // 000012AB 10 could not pass, for instance, as frame 0x12ab is written back as 000012ab 10.
    if (text.compare(at, sizeof again, again, sizeof again) != 0) {
      records->clear();
      return false;
    }
    records->push_back(r);
  }
  return true;
}

bool TGL_FILES_writeDemo(const char *path, const std::vector<TGL_FILES_DemoRecord> &records) {
  return TGL_FILES_write(path, TGL_FILES_demoText(records));
}

bool TGL_FILES_readDemo(const char *path, std::vector<TGL_FILES_DemoRecord> *records) {
  std::string text;
  if (!TGL_FILES_read(path, &text)) {
    records->clear();
    return false;
  }
  return TGL_FILES_parseDemo(text, records);
}
