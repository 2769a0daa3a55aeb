#include "payment/demo_pagamento.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

bool CriePagamentoDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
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
