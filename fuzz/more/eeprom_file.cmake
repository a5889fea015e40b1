# The EEPROM image text loader (no toolkit needed).
quillon64_fuzz(fuzz_eeprom_file ${PROJECT_SOURCE_DIR}/fuzz/eeprom_file.cpp ${PROJECT_SOURCE_DIR}/app/eeprom_file.cpp)
target_include_directories(fuzz_eeprom_file PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/controls/include
                           ${PROJECT_SOURCE_DIR}/hw/include)
