#include "payment/demo_pagamento.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/records/registros_ordenados.h"
#include "payment/faturas/recebimento_faturas.h"
#include "common/pastas_estacao.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

namespace {

// Customer 1001's invoices from the back office: one overdue, one still to fall due, one paid.
bool crieFaturasDemo() {
    if (QFile::exists(ArquivoDados(QStringLiteral("W6169069.DAT")))) return true;
    RegCliente cliente;
    if (!ReturnCliente_ByCodigo(cliente, Valor::deInteiro(1001))) return true;
    const int32_t hoje = ReturnDiaSerialHoje();
    const struct {
        int32_t chave, numero, vencimento, pagamento;
        const char *valor, *taxa, *multa;
    } faturas[] = {
        {1, 202611, SubtraiaDiasDiaSerial(hoje, 5), 0, "250,00", "0,5", "5,00"},
        {2, 202612, SomeDiasDiaSerial(hoje, 10), 0, "180,40", "0,5", "5,00"},
        {3, 202610, SubtraiaDiasDiaSerial(hoje, 35), SubtraiaDiasDiaSerial(hoje, 33), "210,00", "0,5", "5,00"},
    };
    for (const auto& d : faturas) {
        RegFatura f;
        f.grave<"CHAVE">(d.chave);
        f.grave<"NUMERO">(Valor::deInteiro(d.numero));
        f.grave<"PERIODO_DE">(SubtraiaDiasDiaSerial(d.vencimento, 40));
        f.grave<"PERIODO_ATE">(SubtraiaDiasDiaSerial(d.vencimento, 10));
        f.grave<"EMISSAO">(SubtraiaDiasDiaSerial(d.vencimento, 9));
        f.grave<"VENCIMENTO">(d.vencimento);
        f.grave<"PAGAMENTO">(d.pagamento);
        f.grave<"CLIENTE_CODPEMU">(cliente.leia<"CODIGOPEMU">());
        f.grave<"VALOR">(TextoToValor(QString::fromLatin1(d.valor)));
        f.grave<"DOCUMENTO">(d.chave + 500);
        f.grave<"BOLETO">(Valor::deInteiro(int64_t(3400000) + d.chave));
        f.grave<"TAXA_JUROS">(TextoToValor(QString::fromLatin1(d.taxa)));
        f.grave<"MULTA">(TextoToValor(QString::fromLatin1(d.multa)));
        RegFaturaCliente c;
        c.grave<"CLIENTE_CODPEMU">(cliente.leia<"CODIGOPEMU">());
        c.grave<"FATURA">(d.chave);
        if (GraveRegistroOrdenado(ArquivoDados(QStringLiteral("W6169069.DAT")), f, true) != ResultadoGravacao::Ok ||
            GraveRegistroOrdenado(ArquivoDados(QStringLiteral("W6169069.CLI")), c, true) != ResultadoGravacao::Ok)
            return false;
    }
    return true;
}

}  // namespace

bool CriePagamentoDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    if (!crieFaturasDemo()) return false;
    ECFSimulado ecf(PastaECFSimulado());
    bool ok = true;
    const FimVarredura fim = VarraArquivo<LayoutFormaPagamento>(
        ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& forma, int64_t) {
            const QString descricao = forma.leia<"DESCRICAOFISCAL">().trimmed();
            if (!descricao.isEmpty()) ok = ecf.programaFormaPagamento(descricao).executado() && ok;
            return false;
        });
    // The value exchange: cash, cheque and debit card taken in, cash and purchase vouchers given.
    const QString troca = caminho(frmMain().PastaDados, "WC6169099.PEMU");
    if (!QFile::exists(troca)) {
        const QChar s(0xFE);
        const auto lista = [s](std::initializer_list<int> codigos) {
            QString l;
            for (int c : codigos) l += s + QString::number(c) + s;
            return l;
        };
        ok = GraveArquivoTexto(troca, QStringLiteral("OP99_TROCA_VALORES_ATIVA=T\r\nOP99_LISTA_FORMAS_PGTO_RECEBIMENTOS=") +
                                          lista({1, 2, 3}) + QStringLiteral("\r\nOP99_LISTA_FORMAS_PGTO_TROCO=") +
                                          lista({1, CodigoFormaPemu::ValeCompra}) + QStringLiteral("\r\n")) &&
             ok;
    }
    return ok && fim == FimVarredura::FimDoArquivo;
}
