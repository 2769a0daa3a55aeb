#include "venda/prevendas_reducaoz.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "customers/fichas/carga_ficha.h"
#include "food/relatorios_contas.h"
#include "sales/ficha_venda.h"
#include "sales/tela_vendas.h"
#include "venda/cancelamento_venda.h"

bool EmitaCuponsFichasFechadas(TelaVendas& tela) {
    EstadoMain& m = frmMain();
    if (m.PreVendaAtiva == 0) return true;
    if (!m.BDServerConectado) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rConexão com o banco de dados SERVIDOR inativa!"));
        return true;
    }
    QList<int64_t> chaves;
    if (!ListeContasCanceladasSemCupom(chaves)) {
        MostreErro(QStringLiteral("Erro SELECT na tabela \"DOCAUX_MAIN\""));
        return false;
    }
    bool ok = true;
    for (const int64_t chave : chaves) {
        const QString numero = QString::number(chave);
        m.ProcessandoAbrirSemBarra(QStringLiteral("REGISTRANDO ÍTENS DA CONTA-CLIENTE, AGUARDE..."));
        const auto venda = VendaFichaDaTela(tela);
        if (!RegistreFichaNoCupom(*venda, chave)) {
            ok = false;
            break;
        }
        m.ProcessandoAbrirSemBarra(QStringLiteral("FECHANDO CUPOM DA CONTA-CLIENTE Nº ") + numero + QStringLiteral(" , AGUARDE..."));
        if (!tela.FecheEConfiraCupomFechamento()) {
            ok = false;
            break;
        }
        m.ProcessandoAbrirSemBarra(QStringLiteral("CANCELANDO CUPOM DA CONTA-CLIENTE Nº ") + numero +
                                   QStringLiteral(" , AGUARDE..."));
        if (!CanceleUltimoCupom(true, 0)) {
            ok = false;
            break;
        }
    }
    m.ProcessandoFechar();
    return ok;
}
