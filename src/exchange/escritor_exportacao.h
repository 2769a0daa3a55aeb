#pragma once
// The simulated back office's side: writes export folders as the back office does (the company
// file first, then one file a table, .PEMU or .FIP), and damages them on request so that tests
// and the demo meet every form the station may receive.
#include <QList>
#include <QString>
#include <QStringList>

struct TabelaExportada {
    QString arquivo;             // "CLIENTES.PEMU", "PRODUTOS.FIP"...
    QList<QStringList> linhas;   // the data fields of each line
};

struct EmpresaExportada {
    int codigo = 1;              // back-office company code (EMPRESA.FIP, line 1 of EMPRESA.PEMU)
    QString nome = QStringLiteral("POSTO DEMONSTRACAO");
    QString cnpj;                // the station's CNPJ; empty passes every station
    int idEmpresa = 1;           // the station's company id in the back office
    QString versao = QStringLiteral("1.0");
    QString carteira, responsavel = QStringLiteral("RETAGUARDA SIMULADA"), dataHora, ultimoNSU;
};

enum class DanoExportacao {
    Nenhum,
    ArquivoAusente,   // the table's file left out
    ArquivoCortado,   // the table's file cut in the middle of a line
    VerificacaoErrada,// a .FIP line whose check field is wrong
    // As other programs and editors leave a file:
    MarcaUtf8,        // a UTF-8 byte-order mark before the first line
    FimArquivoDOS,    // one DOS end-of-file byte (0x1A) after the last line end
    CodificacaoUtf8,  // the whole file re-encoded in UTF-8 (0xFE becomes C3 BE)
    NulosNoFim,       // NUL bytes after the last line end
    LinhaUtf8,        // one line in the middle re-encoded in UTF-8 (pasted from another program)
};

class EscritorExportacao {
public:
    explicit EscritorExportacao(QString pasta);
    QString pasta() const { return pasta_; }
    // EMPRESA.PEMU, or EMPRESA.FIP with fip.
    bool graveEmpresa(const EmpresaExportada& empresa, bool fip = false) const;
    // The table's file, damaged as asked (the damage falls on its last line).
    bool graveTabela(const TabelaExportada& tabela, DanoExportacao dano = DanoExportacao::Nenhum) const;

private:
    QString pasta_;
};

// The demo back office's export: the demo station's company with a new product, customer and
// employee beside the demo's own master data.
bool GereExportacaoDemo(const QString& pasta, const QString& cnpjEstacao);
