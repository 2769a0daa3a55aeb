#pragma once
// The export of the till's movement to the station's outside management system, switched on by
// INTEGRACAO_TERCEIROS.INI in the data folder: one file of 120-character lines (linhas_terceiros.h)
// per stored coupon, cancellation of the last coupon, cash withdrawal or supply, register closing
// and Z reduction, named "LG" + document in six digits + "." + terminal in three digits, in the
// export folder.
//
// A file is written under a temporary name, synced, and linked to its final name only when no
// file of that name is there, the folder synced after: an export file is never overwritten, and
// one reported written survives a power cut. Written again with the same content
// (the shift's movements and the last Z reductions are exported again and again) it is left as it
// is; a different document under a name already taken is refused and logged.
//
// With the integration off every export does nothing and reports success.
#include "common/valor.h"
#include "coupon/cupom_sql.h"

#include <QString>
#include <QStringList>
#include <QVector>


#include <cstdint>

class TfrmExportacaoDeDadosSistemaTerceiro {
public:
    struct Configuracao {
        bool IntegracaoTerceirosAtiva = false;
        int16_t TipoIntegracaoTerceiros = 0;
        int16_t UnidadeNegocio = 0;
        QString PastaExportacaoTerceiros;  // ends in a separator
        QString DescricaoCartaoProprio;
    };
    static Configuracao& configuracao();

    // The export folder a "PASTA_EXPORTACAO=" value names, with its separator: empty gives the
    // station's INTEGRACAO/; a drive path ("C:\INTEGRACAO\") and a relative one are taken under
    // the station folder; an absolute path as it is.
    static QString PastaExportacaoConfigurada(const QString& valor);
    // The settings read from the file's lines (keys at the start of a line, any case).
    static Configuracao LeiaConfiguracao(const QStringList& linhas);
    // Start-up: reads the data folder's settings file; when the integration is on, creates the
    // export folder. True when it is on: the caller then exports the last Z reductions (the fiscal
    // area reads them) and turns on the printing of the sales summary at each closing.
    // The own card's part of the settings (cartao_proprio.h) is filled here too: one reader.
    static bool CarregueConfiguracaoIntegracaoTerceiros();
    // A demo station's settings file: each "KEY=value" line whose key the file lacks is added, the
    // lines already there kept, so demos of several integrations share one file.
    static bool CompleteConfiguracaoDemo(const QString& arquivo, const QStringList& linhas);
    static bool Ativa();

    // The stored coupon of that key (CUPOM_MAIN.INDEXFIELD): its items, payments or cancellation
    // line. False when the integration is on and no file was written.
    static bool ExporteCupom(int32_t chave);
    // The same file made from what a sale's rows were just stored with, no read of them; read
    // back by its key when a value would not come back from its column as it is.
    static bool ExporteCupomGravado(const VendaGravadaSQL& venda);
    // The cancellation of the coupon of that key by the document cancelamento.
    static bool ExporteCancelamentoCupom(int32_t chave, int64_t cancelamento);
    // Every withdrawal and supply of the shift, one file each.
    static bool ExporteMovimentoCaixa(int32_t turno);
    // The closing of the shift (CAIXAS_TOTAL.INDEXFIELD).
    static bool ExporteFechamentoCaixa(int32_t turno);

    // A Z reduction as the fiscal area reads it from its register files.
    struct ReducaoZ {
        int32_t ecf = 0;
        int64_t cooInicial = 0, cooReducao = 0, crz = 0;
        Valor gtInicial, gtFinal;
        int64_t emitidos = 0, cancelados = 0;
        int32_t dia = 0, segundos = 0;
        struct Totalizador {
            QString codigo;
            Valor total;
        };
        QVector<Totalizador> totalizadores;
    };
    // The Z's file; nothing when no totalizer has a tax category.
    static bool ExporteReducaoZ(const ReducaoZ& z);

    // The lines of a coupon's file and its name, without writing it (false when nothing to write).
    static bool MonteArquivoCupom(int32_t chave, QString& nome, QStringList& linhas);
    static bool MonteArquivoCupomGravado(const VendaGravadaSQL& venda, QString& nome, QStringList& linhas);
    // The card code of a BIN from the share folder's BINS.CSV: the longest prefix; 0 when none.
    static int32_t CodigoCartaoBIN(int64_t bin);
    // Writes the file into the export folder, never over an existing one.
    static bool GraveArquivo(const QString& nome, const QStringList& linhas);
    // For its scope (a sale's closing, on its thread), a new file's sync, link and folder's sync
    // wait for the disk on a thread of their own, beside the closing's other files, and GraveArquivo
    // answers true at once. conclua() (or the scope's end) waits for them and logs each failure as
    // the write itself would: false when one failed.
    class GravacaoAdiada {
    public:
        GravacaoAdiada();
        ~GravacaoAdiada();
        GravacaoAdiada(const GravacaoAdiada&) = delete;
        GravacaoAdiada& operator=(const GravacaoAdiada&) = delete;
        bool conclua();
        // The writes made on such threads since the start, for tests.
        static uint64_t GravacoesAdiante();
    };
    static QString NomeArquivo(int64_t documento, int32_t terminal);
};
