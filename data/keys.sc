bind w step_forward_down step_forward_up
bind s step_backward_down step_backward_up
bind a step_left_down step_left_up
bind d step_right_down step_right_up
bind q rot_left_down rot_left_up
bind e rot_right_down rot_right_up
bind r step_higher_down step_higher_up
bind f step_lower_down step_lower_up
bind x step_in_down step_in_up
bind z step_out_down step_out_up
bind t elev_higher_down elev_higher_up
bind g elev_lower_down elev_lower_up
bind h huds_toggle
bind m map_on map_off
