#pragma once
// The simulated back office: it holds the station's master data as the station last received
// them (read back from the record files) and exports them, with whatever a test or the demo adds,
// in the files and fields the station imports.
#include "exchange/escritor_exportacao.h"

#include <QString>

struct CadastrosRetaguarda {
    TabelaExportada produtos{QStringLiteral("PRODUTOS.PEMU"), {}};
    TabelaExportada clientes{QStringLiteral("CLIENTES.PEMU"), {}};
    TabelaExportada placas{QStringLiteral("PLACAS.PEMU"), {}};
    TabelaExportada funcionarios{QStringLiteral("FUNC.PEMU"), {}};
    TabelaExportada formas{QStringLiteral("FormasPG.PEMU"), {}};
    TabelaExportada caixas{QStringLiteral("CAIXAS.PEMU"), {}};
    TabelaExportada bicos{QStringLiteral("BICOS.PEMU"), {}};
    TabelaExportada despesas{QStringLiteral("DESPESAS.PEMU"), {}};
    TabelaExportada receitas{QStringLiteral("RECEITAS.PEMU"), {}};
    TabelaExportada gruposPrecos{QStringLiteral("PRECOS.PEMU"), {}};
    TabelaExportada regrasPrecos{QStringLiteral("IDPRECOS.PEMU"), {}};
    TabelaExportada precosBico{QStringLiteral("PPBICO.PEMU"), {}};
    TabelaExportada chequesTroco{QStringLiteral("CHQTROCO.PEMU"), {}};
    TabelaExportada tanques{QStringLiteral("W6169002.PEMU"), {}};
    TabelaExportada combustiveis{QStringLiteral("W6169001.PEMU"), {}};
    QStringList kits;  // KITPRODUTOS.PEMU, a check-lined list of whole lines
    QStringList kitsVigencia;  // KITPRODUTOSVIGENCIA.PEMU, the kits' windows, checked as the kits
    TabelaExportada biometria{QStringLiteral("W6169015B.PEMU"), {}};
    // Lists written check-lined with their lines scrambled (none when empty).
    QStringList locaisImpressao;  // WC6169004LI.PEMU
    QStringList dadosGLP;         // WC6169004GLP.PEMU
    // The lists of the server database and the agreement cards (none written when empty).
    TabelaExportada listaNegra{QStringLiteral("W6169015LN.PEMU"), {}};  // CPF/CNPJ digits
    QList<QStringList> restricoesMesas;  // CADMCR.PEMU, check-lined, scrambled: company, hall, table
    QList<QStringList> precosRFID;       // W6169013RF.PEMU, check-lined: card, price table, modality
    TabelaExportada convenios{QStringLiteral("CONVENIOS.PEMU"), {}};    // customer code, agreement
};

// The back-office records of the station in the data folder (those with a back-office code).
CadastrosRetaguarda LeiaCadastrosEstacao();
// The company file and every table into the folder.
bool GraveExportacao(const QString& pasta, const CadastrosRetaguarda& cadastros, const EmpresaExportada& empresa);
// The same data in the older .FIP files (EMPRESA.FIP and the tables that form has), each line
// with its check field.
bool GraveExportacaoFIP(const QString& pasta, const CadastrosRetaguarda& cadastros, const EmpresaExportada& empresa);

// The lines of a new product, customer and employee as the back office writes them (the
// employee's till password given in clear).
QStringList LinhaProdutoNovo(int codigo, qint64 codigoBarra, const QString& descricao, const QString& preco,
                             const QString& aliquota = QStringLiteral("18,00"));
QStringList LinhaClienteNovo(int codigo, qint64 identificacao, const QString& nome, const QString& cpf);
QStringList LinhaFuncionarioNovo(int codigo, int identificacao, const QString& nome, const QString& senha);

// The demo's export: the station's data with one product, customer and employee more
// ("REFRIGERANTE RETAGUARDA 600ML" barcode 7890000099991, customer code 777 "CLIENTE RETAGUARDA",
// employee code 77 "OPERADOR RETAGUARDA" password 7777), and the station's pending invoices and
// forecourt values with invoice 4 of the new customer (202677, 95,30).
bool GereExportacaoDemo(const QString& pasta, const QString& cnpjEstacao);
// The same export left for the tills' unattended update: the files, then last their manifest
// ATUALIZA.CAD listing the known export files with their digests.
bool GereExportacaoCadastrosDemo(const QString& pasta, const QString& cnpjEstacao);

// The stock and balance position of the back office: POSICAO.PEMU with its date, the registers
// already counted, the products' stock and base stock and the customers' debt, the company file,
// and the manifest ATUALIZA.POS that asks the tills for the unattended update.
struct PosicaoRetaguarda {
    QString data;                           // DD/MM/YYYY
    QList<int> caixas;                      // "CX": back-office codes of registers already counted
    QList<QStringList> produtos, clientes;  // "PR": code, stock, base stock; "CL": code, debt
};
bool GraveExportacaoPosicao(const QString& pasta, const PosicaoRetaguarda& posicao, const EmpresaExportada& empresa);
// The demo's position: every product of the back office with 100 in stock, dated today.
bool GereExportacaoPosicaoDemo(const QString& pasta, const QString& cnpjEstacao);

// The export's files opened and saved again by a Windows editor: each gains a UTF-8 byte-order
// mark before its first line (its Windows-1252 bytes and CR LF ends kept); with utf8, the named
// file is re-encoded in UTF-8 as well, as an editor saving in its own encoding leaves it.
bool SimuleEditorWindows(const QString& pasta, const QString& utf8 = QString());

// A check-lined list of the back office changed after it was written (its first line), as a file
// damaged on the way: its check fails.
bool DanifiqueListaProtegida(const QString& arquivo);
