// The device data block: the raw mirror of the connected terminal's settings and state.
#pragma once

#include "devicecapabilities.h"
#include "sensdatatype.h"
#include "tcanstate.h"

#include <cstdint>
#include <vector>

struct CSystem;

// One row of the parameter dictionary; `value` is the byte offset of the value in CSystem.
struct SensorTableRow_t {
    uint16_t id;
    char name[16];
    uint16_t value;
    uint8_t size;
    uint8_t data_type;
    uint16_t extra;
};

// A NUL-terminated Windows-1251 text of the display-name width.
struct WinText_t {
    char bytes[128];
};

// Display names of one dictionary row: Russian in Windows-1251, English in ASCII.
struct SensorNamesRow_t {
    uint16_t id;
    WinText_t rus_name;
    char eng_name[128];
};

// One row of the fixed settings table; `storage` is the byte offset in CSystem.
struct FixedSettingRow_t {
    uint16_t id;
    uint8_t index;
    uint16_t storage;
    uint8_t size;
};

struct ServerAuth_t {
    uint8_t use_auth[1];   // 3006
    uint8_t auth_pin[5];   // 3007
};

struct ExtBoardInput_t {
    uint8_t type[1];       // 5000 + n
    uint8_t polarity[1];   // 5015 + n
};

// Storage of every setting, in image order, without gaps.
struct SettingsArea_t {
    uint8_t track_params[5];            // 3101
    uint8_t track_stop_filter[1];       // 3102
    uint8_t track_inertial_nav[1];      // 3103
    uint8_t track_hdop_filter[1];       // 3104
    uint8_t track_odo_reset[1];         // 3105
    uint8_t track_last_valid[1];        // 3106
    uint8_t track_odo_ign_only[1];      // 3107
    uint8_t server_addr[4][35];         // 3001
    uint8_t apn[2][62];                 // 3002
    uint8_t balance_code[2][8];         // 3003
    uint8_t sens_transmit[750][4];      // 3004, element i belongs to dictionary row i
    uint8_t server_serial[4][4];        // 3005
    ServerAuth_t server_auth[4];        // 3006, 3007
    uint8_t power_saving[9];            // 3201
    uint8_t wake_on_can[1];             // 3202
    uint8_t access_pin[5];              // 3251
    uint8_t use_password[1];            // 3252
    uint8_t auth_phones[10][13];        // 3253
    uint8_t auth_keys[10][8];           // 3254
    uint8_t geozones[50][12];           // 3301
    uint8_t digital_inputs[5][1];       // 3367
    uint8_t pulse_inputs[5][1];         // 3351
    uint8_t freq_inputs[5][1];          // 3352
    uint8_t freq_outputs[1][1];         // 3353
    uint8_t multifunc_inputs[5][2];     // 3371
    uint8_t ext_board_iface[1];         // 5031
    ExtBoardInput_t ext_board_inputs[15]; // 5001 .. 5030
    uint8_t lora_iface[1];              // 5038
    uint8_t lora_entries[10][8];        // 5039
    uint8_t radiotag_iface[1];          // 5034
    uint8_t radiotag_ids[160][4];       // 5035
    uint8_t scales_iface[1];            // 5036
    uint8_t scales_addr[1];             // 5037
    uint8_t fuel_sensors[5][3];         // 3354
    uint8_t ext_temp_sensors[10][8];    // 3356
    uint8_t ign_sensor[1];              // 3357
    uint8_t accel_move_sensor[2];       // 3359
    uint8_t gps_move_sensor[2];         // 3360
    uint8_t alarm_button[1];            // 3361
    uint8_t alarm_press_time[1];        // 3372
    uint8_t auth_sensor[2];             // 3363
    uint8_t motohours_sensor[1];        // 3364
    uint8_t camera[4];                  // 3365
    uint8_t camera_type[1];             // 3366
    uint8_t add_temp_sensors_mode[1];   // 3368
    uint8_t add_keys_mode[1];           // 3369
    uint8_t can_ignition[1];            // 3362
    uint8_t scenarios[50][50];          // 4001
    uint8_t can_settings[3];            // 3370
    uint8_t voice[2][1];                // 5044
};

// One wireless (LoRa) sensor's state values.
struct LoraSensorState_t {
    float tem;
    uint8_t ev;
    uint8_t bat;
    uint8_t rss;
    uint8_t onl;
};

// The value of every state parameter, in the terminal firmware's order.
struct StateArea_t {
    static constexpr int ANALOG_OUT_ROOM = 20;

    uint8_t gps_isact;
    uint8_t gps_movesensor;
    uint32_t trip_counter;
    uint8_t gps_jammed;
    uint8_t gps_spoof;
    uint8_t gps_fw[50];
    float lat;
    float lon;
    float altitude;
    float speed;
    float direction;
    float pdop;
    float hdop;
    float vdop;
    uint8_t sat_used;
    uint8_t gps_inview;
    uint8_t glonass_inview;
    uint8_t total_inview;
    float gps_odometer;
    uint8_t geozone[50];
    uint8_t jammed;
    uint8_t gsm_fw[36];
    uint8_t imei[16];
    uint8_t sim_iccid[20];
    uint8_t sim2_iccid[20];
    uint16_t mcc;
    uint16_t mnc;
    uint32_t lac;
    uint32_t cell_id;
    uint8_t gsm_act;
    uint8_t gsm_scell_inf[252];
    uint8_t gsm_smode;
    uint8_t tcp_state[4];
    uint8_t gsm_sig_level;
    uint16_t balance;
    uint16_t in_buff_size;
    uint16_t out_buff_size;
    uint32_t serv1_rx;
    uint32_t serv1_tx;
    uint32_t serv2_rx;
    uint32_t serv2_tx;
    uint32_t serv3_rx;
    uint32_t serv3_tx;
    uint32_t serv4_rx;
    uint32_t serv4_tx;
    float analog_in[5];
    // Analogue outputs have no dictionary row; the state pages read them here.
    float analog_out[ANALOG_OUT_ROOM];
    uint8_t digital_in[5];
    uint8_t digital_out[12];
    uint32_t pulse_input[5];
    float freq_input[5];
    uint16_t freq_output_1;
    uint8_t br_ok;
    uint8_t ex_dig_in[15];
    float ex_an_in[15];
    float ex_fr_in[15];
    uint32_t ex_pulse_in[15];
    uint8_t ex_dig_out[15];
    uint8_t lsens_ok;
    LoraSensorState_t ls[10];
    uint8_t nrf_ok;
    uint32_t nrf_kbf[5];
    uint32_t nrf_bbf[5];
    uint8_t nrf_aut;
    uint8_t weig_ok;
    uint32_t weig_net;
    uint32_t weig_gro;
    uint8_t nrf_ready_f_cmd;
    uint32_t nrf_rl_id;
    uint8_t nrf_ds_rl;
    uint8_t nrf_as_st;
    uint32_t nrf_m[10];
    uint32_t nrf_v_bf;
    uint32_t nrf_bl_bf;
    float dut[5];
    float ext_temp[10];
    uint8_t tamper[2];
    uint8_t ign;
    float gsensor_axis_x;
    float gsensor_axis_y;
    float gsensor_axis_z;
    float green_driving;
    uint8_t crash;
    uint8_t evacuation;
    uint8_t gsensor_move;
    float int_temp;
    uint8_t alarm;
    float ext_voltage;
    float acc_voltage;
    uint8_t acc_charge;
    uint8_t autorization;
    uint8_t autorized_key[17];
    uint8_t curr_key[17];
    float motohours;
    uint8_t launch_sens;
    uint8_t drift_sens;
    uint8_t mcu_fw[50];
    uint32_t serial;
    uint32_t uptime;
    uint32_t utc;
    uint8_t oper_mode;
    uint32_t mess_count[4];
    TCan_state can;
    uint8_t param23[48];
};

// The block itself. Standard layout, so dictionary and settings rows can name
// their storage by offset; everything is little-endian.
struct CSystem {
    static constexpr uint16_t SENSOR_TABLE_SIZE = 476;
    static constexpr uint16_t SENSOR_TABLE_ADD_SIZE = 476;
    static constexpr uint16_t FIXED_SETTINGS_COUNT = 87;
    // Offset that designates the protocol version byte outside the block.
    static constexpr uint16_t PROTO_VER_PLACE = 0xFFFF;
    static constexpr uint16_t NO_EXTRA = 0xFFFF;

    static const SensorTableRow_t sensor_table[SENSOR_TABLE_SIZE];
    static const SensorNamesRow_t sensor_table_add[SENSOR_TABLE_ADD_SIZE];
    // FIXED_SETTINGS_COUNT rows, then an end row of zeros.
    static const FixedSettingRow_t FixedSettingsTable[FIXED_SETTINGS_COUNT + 1];

    // One block mirrors one terminal; a copy would be a second, stale mirror.
    CSystem() = default;
    CSystem(const CSystem &) = delete;
    CSystem &operator=(const CSystem &) = delete;

    uint8_t head[2];
    SettingsArea_t settings;
    StateArea_t state;
    uint8_t dev_type;
    DeviceCapabilityCounts counts;
    DeviceFeatureFlags features;

    void Init_profile();

    uint8_t Get_sensor_info_rus(uint16_t id, const char **name = nullptr, uint8_t **value = nullptr,
                                uint8_t *type = nullptr, uint16_t *extra = nullptr);
    uint8_t Get_sensor_info_eng(uint16_t id, const char **name, uint8_t **value, uint8_t *type,
                                uint16_t *extra = nullptr);
    bool Is_sensor_present(uint16_t id) const;

    uint16_t Find_setting(uint16_t id, uint16_t index, uint8_t **storage);
    int16_t Get_setting(uint16_t position, uint16_t *id, uint16_t *index, uint8_t **storage);
    // Every id and index that Find_setting may answer with a size on some device
    // type, as id << 16 | index, ascending and each once. A scan over these
    // finds what a scan over every id and index would find.
    static const std::vector<uint32_t> &Setting_keys();

    // Storage of analogue output `index` (from 0), or null past the room the block has.
    float *Analog_out_value(uint8_t index);

    // Where a dictionary row's value lives (the protocol version byte lies outside).
    uint8_t *Sensor_storage(const SensorTableRow_t &row);
    // Row number of the first dictionary row with this id, or -1.
    static int Sensor_row(uint16_t id);
    // Descriptor lookup shared by the Russian and English forms.
    uint8_t Sensor_info(uint16_t id, bool russian, const char **name, uint8_t **value, uint8_t *type,
                        uint16_t *extra);

    uint8_t *At(uint16_t offset) { return reinterpret_cast<uint8_t *>(this) + offset; }
};

static_assert(sizeof(CSystem) < CSystem::PROTO_VER_PLACE, "offsets into the block fit 16 bits");

extern CSystem System;
