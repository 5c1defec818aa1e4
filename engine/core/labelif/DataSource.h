// Where a field's content comes from: its data source character, which label files store
// as it stands. Field records keep the character; code compares it with these names.
#pragma once

enum DataSourceChar : char {
  kDataFixed = ' ',
  kDataOperator = '!',     // typed in at print time
  kDataOtherFields = '"',  // joined from other fields
  kDataDatabase = '#',     // a column of the label's database
  kDataDatabase2 = '$',    // a column of the second database
  kDataVariable = '%',     // a label variable
};
