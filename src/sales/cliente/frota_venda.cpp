// Ctrl+F10: the fleet associate identified before the coupon; the sale then goes on his
// company's account.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/mensagens.h"
#include "customers/frota/forms/frmvendas_clientefrota.h"
#include "customers/frota/identificacao_frota.h"
#include "customers/frota/requisicoes_frota.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/precos_clientes.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "server/links/comm.h"

void TelaVendas::IdentifiqueAssociadoFrota() {
    if (DadosFrota.isEmpty() && ClienteSelected) {
        if (servicosVendas().IdentifiqueCliente) servicosVendas().IdentifiqueCliente();
        return;
    }
    if (CupomAbertoNaTela() && DadosFrota.isEmpty()) {
        MostreInformacao(QString::fromUtf8("Cupom fiscal já foi aberto!\r\rIdentificação do associado deve ser realizada ANTES da "
                                           "abertura do cupom!"));
        return;
    }
    RequisicoesFrota requisicoes(TCOMM::instancia(), turno().Chave);
    IdentificacaoFrota logica(requisicoes, turno().Chave);
    logica.Prepare(CupomAbertoNaTela(), configClientes().PlacaAlfanumerica);
    exibaIdentificacaoFrota(logica, [this, &logica] {
        if (DadosFrota.isEmpty()) return;
        logica.ExibaDadosAssociado(DadosFrota);
        QString placa = Placa();
        placa.remove(u'-');
        if (placa.size() > 3) placa.insert(3, u'-');
        logica.edtPlaca = placa.trimmed() == u"-" ? QString() : placa;
        logica.Km = Odometro();
        logica.Info = Info();
    });
}

void TelaVendas::IdentifiqueClienteFrota(const QString& identificacao) {
    RequisicoesFrota requisicoes(TCOMM::instancia(), turno().Chave);
    QStringList linhas;
    QString recusa, escolhido;
    const bool achado = requisicoes.ConsulteAssociadoFrota(identificacao, linhas, recusa, true, &escolhido);
    // Off, refused or no answer: nothing more. A list gives the associate chosen in it.
    if (!achado && escolhido.isEmpty()) return;
    if (achado && linhas.isEmpty()) return;
    IdentificacaoFrota logica(requisicoes, turno().Chave);
    logica.Prepare(CupomAbertoNaTela(), configClientes().PlacaAlfanumerica);
    exibaIdentificacaoFrota(logica, [&] {
        if (achado) {
            logica.ExibaDadosAssociado(linhas);
        } else {
            logica.definaAssociadoID(escolhido);
            logica.AssociadoIDExit();
        }
    });
}

void TelaVendas::exibaIdentificacaoFrota(IdentificacaoFrota& logica, const std::function<void()>& prepare) {
    prepare();
    logica.entregue = [this](const RegistroFrota& r) {
        DadosFrota = r.dadosFrota;
        AssociadoFrota = r.associado;
        ClienteSelected = true;
        ClienteVenda = r.cliente;
        ClienteSelecionado = QStringLiteral("CLIENTE: ") + r.cliente.leia<"NOME">();
        definaCamposCliente(r.nome, r.documento, r.placa, r.km, r.ie, r.info);
        DescricaoVeiculo = r.descricaoVeiculo;
        const int32_t codigoPemu = r.cliente.leia<"CODIGOPEMU">();
        if (SubTotal() != Valor()) {
            // The fleet data stay: only the company's identification is undone.
            if (RecuseTabelaEspecialTardia(codigoPemu, 0)) return false;
        } else if (r.consumoAutorizado) {
            CarregueTabelasPrecoEspecialCliente(codigoPemu, PrecosEspeciais);
        }
        return true;
    };
    TfrmVendas_ClienteFrotaID tela(logica);
    tela.Execute();
}

bool TelaVendas::RecuseTabelaEspecialTardia(int32_t codigoPemu, int segundos) {
    TabelaPrecoEspecial t;
    if (!CarregueTabelasPrecoEspecialCliente(codigoPemu, t)) return false;
    EmitaBipe();
    TfrmMyTimerDialog::MostreDialogo(
        QStringLiteral("ATENÇÃO - CLIENTE COM PREÇO ESPECIAL"),
        QStringLiteral("ESTE CLIENTE POSSUI UMA TABELA DE PREÇOS ESPECIAIS!\r\rPara utilizá-la, é necessário a "
                       "identificação do cliente seja feita antes do registro dos ítens no cupom fiscal!"),
        bdOk, mrOk, segundos, 0, 0);
    ClienteSelected = false;
    PrecosEspeciais.VendaPrazoRestrita = false;
    ClienteSelecionado.clear();
    definaCamposCliente({}, {}, {}, {}, {}, {});
    return true;
}
