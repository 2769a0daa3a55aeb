#include "fiscal/integracao/exportacao_terceiros_z.h"

#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "partners/exports/exportacao_terceiros.h"

#include <limits>

void ExporteReducoesZTerceiros(int quantidade) {
    using Exportacao = TfrmExportacaoDeDadosSistemaTerceiro;
    if (!Exportacao::Ativa()) return;
    QVector<RegReducaoZ> registros;
    if (!LeiaReducoesZ(1, std::numeric_limits<int32_t>::max(), 0, registros)) return;
    const qsizetype primeiro = qMax<qsizetype>(0, registros.size() - quantidade - 1);
    for (qsizetype i = primeiro; i < registros.size(); ++i) {
        const RegReducaoZ& r = registros[i];
        Exportacao::ReducaoZ z;
        z.ecf = r.leia<"NUMEROECF">();
        z.cooInicial = r.leia<"PRIMEIROCOO">();
        z.cooReducao = r.leia<"COOREDUCAOZ">();
        z.crz = r.leia<"REDUCOES">();
        z.gtInicial = r.leia<"GTINICIAL">();
        z.gtFinal = r.leia<"GTFINAL">();
        z.emitidos = r.leia<"CUPONSEMITIDOS">();
        z.cancelados = r.leia<"CUPONSCANCELADOS">();
        z.dia = r.leia<"DTEMISSAOREDUCAOZ">();
        z.segundos = r.leia<"HREMISSAOREDUCAOZ">();
        for (const RegReducaoZAliquota& a : ReturnAliquotasZ(r.leia<"INDEXFIELD">()))
            z.totalizadores.append({a.leia<"TOTALIZADOR">(), a.leia<"VALOR">()});
        Exportacao::ExporteReducaoZ(z);
    }
}
