#include "app/cupom_programa.h"

#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/costuras.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/costuras_coupon.h"
#include "coupon/cupom_sql.h"
#include "coupon/descontos_venda.h"
#include "coupon/fidelidade_cupom.h"
#include "coupon/grava_cupom.h"
#include "fiscal/comandos/leitura_encerrantes.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "common/calendario.h"
#include "common/dialogs/frmsavefile_main.h"
#include "printers/impfiscal.h"
#include "pumps/automacao_bicos.h"
#include "pumps/emissao_automatica_bicos.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/encerrantes_z.h"
#include "sales/tela_vendas.h"

#include <QFile>
#include <QFileInfo>

bool ConfiraNumeroSerieECF() {
    EstadoMain& e = frmMain();
    if (e.PortaECF <= 0 || e.ModoDFe()) return true;
    QString serie;
    if (ImpFiscal_NumeroSerie(uint16_t(e.PortaECF), serie) != 0 || serie.trimmed().isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "Erro ao verificar número de série do ECF conectado ao computador! Verifique se o ECF está ligado e ON-LINE "
            "e tente novamente!"));
        return false;
    }
    serie = serie.trimmed();
    if (e.NumeroSerieECF.trimmed().isEmpty()) {
        e.NumeroSerieECF = serie;
        return true;
    }
    if (serie == e.NumeroSerieECF.trimmed()) return true;
    // Another printer behind the port: its coupons would be stored under the serial of the first.
    TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rO ECF conectado ao computador (número de série \"") +
                                        serie + QStringLiteral("\") não é o ECF em uso por este PDV (\"") +
                                        e.NumeroSerieECF.trimmed() +
                                        QStringLiteral("\"). Verifique o equipamento e reinicie o sistema!"));
    return false;
}

bool IntegracaoTerceirosConfigurada() {
    return QFile::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("INTEGRACAO_TERCEIROS.INI")));
}

void InstaleVendedorCupom() {
    // The seller typed on the sales screen: his record and his back-office code.
    instaleConsultaFuncionario([](int32_t codigo, int32_t& indice, int32_t& codigoPemu) {
        RegFuncionario r;
        if (!ReturnFuncionario_ByCodigo(r, codigo)) return false;
        const DadosFuncionario d = DadosDe(r);
        indice = d.Index;
        codigoPemu = d.CodigoPemu;
        return true;
    });
    instaleCodigoPemuFuncionario([](int32_t indice) {
        RegFuncionario r;
        return ReturnFuncionario_ByIndex(r, indice) ? DadosDe(r).CodigoPemu : int32_t(0);
    });
}

void InstaleCosturasCupom() {
    // A sale on credit enters the register's entries; the copies read them back.
    instaleGravacaoLancamentoCupom(&GraveLancamentoVenda);
    instaleLeituraLancamentoCaixa(&LeiaLinhaLancamento);
    instaleConsultaLancamentoCupom(&LancamentoVendaExiste);
    InstaleVendedorCupom();
    instaleVerificacaoNumeroSerieECF(&ConfiraNumeroSerieECF);

    // Features not in this version say so where the coupon reaches them; the coupon goes on as
    // on a station without them.
    // A cancelled last document goes to the outside systems' export and, in the food-service
    // modes, stamps its kitchen items; a station with neither has nothing to tell.
    instaleAvisoCancelamentoUltimoCupom([](const RegCupom& cupom) {
        const EstadoMain& e = frmMain();
        const bool cozinha = cupom.chave() > 0 && (e.ModoComanda || e.ModoPVComanda || e.ModoProducao);
        if (IntegracaoTerceirosConfigurada() || cozinha) AviseFuncionalidadeAusente(FuncionalidadeAvisoCancelamento);
    });
    instaleIdentificacaoParceiroCashback(
        [](TelaVendasCupom*) { AviseFuncionalidadeAusente(FuncionalidadeParceiroCashback); });
    instalePassoFidelidadeVenda([](int32_t, QStringList& linhas, int, const QString&) {
        linhas.clear();
        AviseFuncionalidadeAusente(FuncionalidadeFidelidade);
        return false;
    });
    consultaPromocoes() = [](int32_t) {
        AviseFuncionalidadeAusente(FuncionalidadePromocoes);
        return QString();
    };
    // The average-consumption display is not in this version: its window never exists, so the
    // coupon's opening has none to close (the hook stays empty, listed as not built).

    // The Z reduction a printer made by itself: the pump automation's part and the day's Z record
    // with the missing days before it, and the day's signed Movimento por ECF file.
    ServicosReducaoZAutomatica z;
    z.automacaoAtiva = [] {
        const EstadoMain& e = frmMain();
        return e.Config.LeituraBombasAtiva && e.PortaECF > 0;
    };
    z.abastecimentosPendentes = [] { return int(QdeAbastecimentosPendentes()); };
    z.ultimaReducaoZ = [](int32_t& dia) {
        RegReducaoZ r;
        dia = ReturnUltimaReducaoZ_ByECF(r, frmMain().NumeroPDV) ? r.leia<"DATA">() : 0;
        return dia > 0;
    };
    z.apagueCaixaEmFechamento = [] {
        if (TelaVendas* tela = telaVendas()) ApagueCaixaEmFechamento(tela->turno().Chave);
    };
    z.emitaCuponsPendentes = [] { return EmitaCuponsAbastecimentosPendentes(); };
    // The reading runs on the sales screen's register; its answer does not stop anything here.
    z.leituraEncerrantes = [] {
        TelaVendas* tela = telaVendas();
        ExibaLeitura(tela ? tela->turno().Chave : 0);
    };
    z.graveEncerrantes = [](int32_t dia, int32_t reducao) {
        GraveHistoricoEncerrantesReducaoZ(dia, reducao);
        GraveEncerrantesReducaoZ(dia, false);
    };
    z.graveEstoqueFinal = [](int32_t dia) { GraveEstoqueFinalDoDia(dia); };
    z.registreReducaoZ = [](int32_t dia, int) { RegistreDiaReducaoZ(dia); };
    z.gereArquivoMovimento = [](int32_t dia) {
        RegReducaoZ r;
        if (!ReturnUltimaReducaoZ_ByECF(r, frmMain().NumeroPDV) || r.leia<"DATA">() != dia) return;
        QString arquivo;
        if (GereArquivoMovimento(dia, SomeDiasDiaSerial(dia, 1), r.leia<"PRIMEIROCOO">(), r.leia<"ULTIMOCOO">(),
                                 frmMain().NumeroPDV, true, &arquivo))
            TfrmSaveFile_Main::MostreArquivoGerado(arquivo, QFileInfo(arquivo).completeBaseName());
    };
    instaleServicosReducaoZAutomatica(std::move(z));
}
