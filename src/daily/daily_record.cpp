#include "daily/daily_record.h"

#include "app/program.h"

namespace horoskop {

DailyRecordOutcome findDailyRecord(Program&) { return DailyRecordOutcome::NoSign; }

}  // namespace horoskop
