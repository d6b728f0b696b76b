ob_speed 15
ob_sp_factor 0.6
ob_ang_speed 1
ob_sl_factor 2

set sv_ambient_color 168 166 164 255
set sv_fog_color 214 226 236 255
set sv_fog_start 22000.0
set sv_fog_end 500000.0

set gv_day_duration 300.0
set gv_sun_rot_azimuth 0.0
set gv_sun_elevation -35.0
set gv_sun_horizon_angle 32.0

set gv_sun_perc 100
set gv_fog_perc 0
set gv_rain_perc 0
set gv_rain_fog_perc 0
set gv_snow_perc 0
set gv_snow_fog_perc 0

set gv_fog_start_sunny 22000.0
set gv_fog_end_sunny 500000.0
set gv_fog_color_sunny_90 214 226 236 255
set gv_fog_color_sunny_30 228 226 220 255
set gv_fog_color_sunny_15 226 196 180 255
set gv_fog_start_foggy 10000.0
set gv_fog_end_foggy 90000.0
set gv_fog_color_foggy 206 212 218 255

set gv_sun_diffuse_90 140 136 124 255
set gv_sun_diffuse_30 186 162 120 255
set gv_sun_diffuse_15 190 120 80 255
set gv_ambient_90 168 166 164 255
set gv_ambient_30 162 158 158 255
set gv_ambient_15 136 126 146 255
