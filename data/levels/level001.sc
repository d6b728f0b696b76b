set gv_sun_perc 100
set gv_rain_perc 25
