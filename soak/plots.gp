set terminal pngcairo size 800,420 noenhanced font ',10'
set datafile missing '?'
set style fill transparent solid 0.5 border
set key top right
set grid ytics
set output 'stage_length.png'
set title "Stage length per course and stage"
set xlabel "simulated seconds from the countdown's end"
set ylabel 'stages'
set boxwidth 0.45
bin(x) = 0.5 * floor(x / 0.5) + 0.250000
plot 'data/stages-0.dat' using (bin($3)):(1) smooth frequency with boxes title 'course 1, stage 1', 'data/stages-1.dat' using (bin($3)):(1) smooth frequency with boxes title 'course 2, stage 2', 'data/stages-2.dat' using (bin($3)):(1) smooth frequency with boxes title 'course 3, stage 3', 'data/stages-3.dat' using (bin($3)):(1) smooth frequency with boxes title 'course 4, stage 4'
set output 'knockouts.png'
set title "Knockouts per stage"
set xlabel "knockout events in the stage"
set ylabel 'stages'
set boxwidth 0.9
bin(x) = 1 * floor(x / 1)
plot 'data/stages-0.dat' using (bin($4)):(1) smooth frequency with boxes title 'course 1, stage 1', 'data/stages-1.dat' using (bin($4)):(1) smooth frequency with boxes title 'course 2, stage 2', 'data/stages-2.dat' using (bin($4)):(1) smooth frequency with boxes title 'course 3, stage 3', 'data/stages-3.dat' using (bin($4)):(1) smooth frequency with boxes title 'course 4, stage 4'
set output 'distinct_knocked_out.png'
set title "Competitors knocked out at least once per stage"
set xlabel "competitors"
set ylabel 'stages'
set boxwidth 0.9
bin(x) = 1 * floor(x / 1)
plot 'data/stages-0.dat' using (bin($5)):(1) smooth frequency with boxes title 'course 1, stage 1', 'data/stages-1.dat' using (bin($5)):(1) smooth frequency with boxes title 'course 2, stage 2', 'data/stages-2.dat' using (bin($5)):(1) smooth frequency with boxes title 'course 3, stage 3', 'data/stages-3.dat' using (bin($5)):(1) smooth frequency with boxes title 'course 4, stage 4'
set output 'longest_still.png'
set title "Longest stand-still of a racing bot per stage"
set xlabel "seconds"
set ylabel 'stages'
set boxwidth 0.9
bin(x) = 1 * floor(x / 1) + 0.500000
plot 'data/stages-0.dat' using (bin($6)):(1) smooth frequency with boxes title 'course 1, stage 1', 'data/stages-1.dat' using (bin($6)):(1) smooth frequency with boxes title 'course 2, stage 2', 'data/stages-2.dat' using (bin($6)):(1) smooth frequency with boxes title 'course 3, stage 3', 'data/stages-3.dat' using (bin($6)):(1) smooth frequency with boxes title 'course 4, stage 4'
set output 'human_place.png'
set title "The human's place"
set xlabel "place (1 = first)"
set ylabel 'stages'
set boxwidth 0.9
bin(x) = 1 * floor(x / 1)
plot 'data/stages-0.dat' using (bin($7)):(1) smooth frequency with boxes title 'course 1, stage 1', 'data/stages-1.dat' using (bin($7)):(1) smooth frequency with boxes title 'course 2, stage 2', 'data/stages-2.dat' using (bin($7)):(1) smooth frequency with boxes title 'course 3, stage 3', 'data/stages-3.dat' using (bin($7)):(1) smooth frequency with boxes title 'course 4, stage 4'
set output 'match_wall.png'
set title 'Wall time per match'
set xlabel 'seconds'
set ylabel 'matches'
set boxwidth 0.225
plot 'data/matches.dat' using (0.25 * floor($2 / 0.25) + 0.125):(1) smooth frequency with boxes notitle
