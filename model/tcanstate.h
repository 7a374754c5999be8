// The CAN processor's state as it lies in the device data block, copied whole.
#pragma once

#include <QMetaType>
#include <cstdint>

#pragma pack(push, 1)

// The terminal's raw 36-byte boot information record of the CAN processor.
struct TCan_boot_inf {
    // Held as plain bytes; nothing in this struct gives the record's bytes any meaning.
    uint8_t data[36];
};

// The CAN run of the device data block: one unbroken, byte-exact stretch.
struct TCan_state {
    // Offset 0. This one-byte field and the ones after it, up to and including f_pto_unit, fill
    // offsets 0 to 101.
    uint8_t can_charging;
    uint8_t charge_cable;
    // Three bytes with no meaning of their own that keep every later field at its offset.
    uint8_t reserved1[3];
    uint8_t key_in_ign;
    uint8_t ignition;
    uint8_t dynamic_ign;
    uint8_t webasto;
    uint8_t closed_pult;
    uint8_t alarm_act;
    uint8_t native_alarm;
    uint8_t parking;
    uint8_t hand_break;
    uint8_t pedal_break;
    uint8_t engine_is_on;
    uint8_t reverse_gear;
    uint8_t driver_door;
    uint8_t pass_door;
    uint8_t l_rear_door;
    uint8_t r_rear_door;
    uint8_t hood;
    uint8_t trunk;
    uint8_t remote_control;
    uint8_t can_in_sleep;
    uint8_t stop;
    uint8_t chek_oil;
    uint8_t chek_coolant;
    uint8_t check_hand_brk;
    uint8_t battery;
    uint8_t airbag;
    uint8_t check_engine;
    uint8_t fault_light;
    uint8_t infl_press;
    uint8_t chek_brake;
    uint8_t warning;
    uint8_t abs;
    uint8_t fuel_level;
    // One byte with no meaning of their own that keeps the later fields at their offsets.
    uint8_t reserved2;
    uint8_t esp;
    uint8_t spark_plug;
    uint8_t fap;
    uint8_t press_contr;
    uint8_t marker_lights;
    uint8_t dipped_beam;
    uint8_t high_beam;
    uint8_t m_ready;
    uint8_t pass_belt;
    uint8_t driver_belt;
    uint8_t tresher_on;
    uint8_t unload_tube_on;
    uint8_t f_hydr_1;
    uint8_t r_pto_unit;
    uint8_t trasher_gap;
    uint8_t gr_tnk_open;
    uint8_t gr_tnk_100;
    uint8_t gr_tnk_70;
    uint8_t hydr_fltr_clog;
    uint8_t hydr_press_low;
    uint8_t hydr_level_low;
    uint8_t br_fltr_clog;
    uint8_t oil_fltr_clog;
    uint8_t fuel_fltr_clog;
    uint8_t air_fltr_clog;
    uint8_t hydr_tmp_alert;
    uint8_t pch_temp_alert;
    uint8_t oil_pres_alert;
    uint8_t coolant_alert;
    uint8_t hblock_section;
    uint8_t screw_alert;
    uint8_t no_operator;
    uint8_t straw_alert;
    uint8_t water_in_fuel;
    uint8_t clear_fan;
    uint8_t reel;
    uint8_t low_water;
    uint8_t r_hydr_1;
    uint8_t autonom_engine;
    uint8_t r_joy_right;
    uint8_t r_joy_left;
    uint8_t r_joy_front;
    uint8_t r_joy_back;
    uint8_t brush_on;
    uint8_t water_on;
    uint8_t vaccleaner;
    uint8_t bunker_upload;
    uint8_t kercher;
    uint8_t salt_diffusion;
    uint8_t salt_low;
    uint8_t f_hydr_2;
    uint8_t f_hydr_3;
    uint8_t f_hydr_4;
    uint8_t r_hydr_2;
    uint8_t r_hydr_3;
    uint8_t r_hydr_4;
    uint8_t f_susp_sys;
    uint8_t r_susp_sys;
    uint8_t l_joy_right;
    uint8_t l_joy_left;
    uint8_t l_joy_front;
    uint8_t l_joy_back;
    uint8_t f_pto_unit;
    // The first multi-byte field, at offset 102. Under pack(1) it is not aligned, and no padding
    // precedes it.
    uint64_t can_agrb_nvsbf;
    uint32_t can_cont_nvsbf;
    uint32_t can_sec_nvsbf;
    uint32_t can_spec_bf;
    uint32_t eng_uptime;
    uint32_t eng_uptime_p;
    float can_odo_km;
    float can_odo_p;
    float cons_fuel_l;
    float cons_fuel_p;
    // Offset 146, after the five 32-bit and four float fields that fill offsets 110 to 145.
    uint8_t fuel_lev_p;
    uint16_t fuel_lev_l;
    uint16_t eng_rpm;
    float eng_temp;
    uint8_t can_speed;
    uint16_t can_axel_1;
    uint16_t can_axel_2;
    uint16_t can_axel_3;
    uint16_t can_axel_4;
    uint16_t can_axel_5;
    float fuel_flow;
    uint8_t ad_blue_p;
    uint16_t ad_blue_l;
    uint32_t harvest_time;
    float harvest_area;
    float harvest_eff;
    uint32_t harvest_grain;
    uint8_t grain_moist;
    uint8_t accelerator;
    uint8_t engine_load;
    uint16_t thresher_rpm;
    uint8_t concave_clear;
    uint32_t bef_srvc_odo;
    uint32_t ex_srvc_odo;
    uint32_t aft_srvc_odo;
    uint16_t bef_srvc_time;
    uint16_t ex_srvc_time;
    uint16_t aft_srvc_time;
    float can_bat_tem;
    float can_bat_lev;
    // Offset 221; its 36 bytes end at 256, and prog_num, frame_interval and can_upd_pct then fill
    // offsets 257 to 263.
    TCan_boot_inf can_boot_inf;
    uint16_t prog_num;        // current CAN program number
    uint8_t frame_interval;   // current interval between CAN frames
    // The last field. It ends at byte 264, which is the size the static_assert checks.
    float can_upd_pct;
};

#pragma pack(pop)

// Any change to the record's width fails the build here instead of shifting every field after it.
static_assert(sizeof(TCan_boot_inf) == 36, "boot information is the terminal's 36-byte record");
// With pack(1) there is no padding, so the size is the plain sum of the fields. Adding, removing
// or resizing a field breaks this check, and the whole-run copy with it.
static_assert(sizeof(TCan_state) == 264, "the CAN run is copied whole, 264 bytes");

// Lets both structs be held in QVariant and named by the meta-type system.
Q_DECLARE_METATYPE(TCan_boot_inf)
Q_DECLARE_METATYPE(TCan_state)
