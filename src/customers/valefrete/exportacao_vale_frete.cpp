#include "customers/valefrete/exportacao_vale_frete.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"

void ExporteValeFrete(QStringList& linhas, int32_t codigo) {
    RegValeFrete troca;
    // An exchange still being written, or given up by the recovery, moved no money.
    if (!ReturnValeFrete(codigo, troca) || troca.leia<"DELETED">() != 0) return;
    int32_t coo = 0;
    QString placa;
    auto cupons = abraArquivoRegistros(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho,
                                       ModoAbertura::Leitura);
    RegCupom cupom;
    if (cupons && troca.leia<"CUPOM">() > 0 && BusqueRegistroPorChave(*cupons, troca.leia<"CUPOM">(), cupom) >= 0) {
        coo = cupom.leia<"NUMERO_COO">();
        placa = cupom.leia<"PLACA">();
    }
    cupons.reset();
    const QList<RegTrocoValeFrete> trocos = TrocosValeFrete(codigo);
    for (const RegDocumentoValeFrete& v : DocumentosValeFrete(codigo)) {
        RegCliente empresa;
        const int32_t codigoEmpresa =
            ReturnCliente_ByIndex(empresa, v.leia<"EMPRESA">()) ? empresa.leia<"CODIGOPEMU">() : 0;
        // The back office reads the change of the exchange on the voucher that carries it.
        const Valor troco = v.leia<"TROCO">();
        LinhaExportacao l(QStringLiteral("13"));
        l << codigo << v.leia<"NUMERO">() << v.leia<"EMISSAO">() << codigoEmpresa << coo << troca.leia<"NUMERO_PDV">()
          << placa << int32_t(v.leia<"TIPO">()) << v.leia<"CODIGO_CONTROLE">() << ValorToTexto(v.leia<"VALOR">())
          << ValorToTexto(v.leia<"VALOR">() - troco);
        Valor dinheiro;
        QStringList grupos;
        if (troco > Valor()) {
            for (const RegTrocoValeFrete& t : trocos) {
                if (t.leia<"TIPO">() == 1) {
                    dinheiro = t.leia<"VALOR">();
                    continue;
                }
                grupos << QString::number(t.leia<"TIPO">()) << QString::number(t.leia<"CHEQUE_TROCO">())
                       << QString::number(t.leia<"NUMERO_CHEQUE">()) << ValorToTexto(t.leia<"VALOR">());
            }
        }
        l << ValorToTexto(dinheiro) << troca.leia<"FUNCIONARIO">();
        for (int i = 0; i < 6; ++i) l << "0";
        for (const QString& g : grupos) l << g;
        linhas << l.assinada();
    }
}
