#include "venda/reducao_z_automatica.h"

#include "common/calendario.h"
#include "common/dialogs/frmsavefile_main.h"
#include "fiscal/comandos/leitura_encerrantes.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/menufiscal/estoque_dia.h"

#include <QFileInfo>

#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/costuras.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "coupon/costuras_coupon.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/arquivo_registros.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "printers/estado_impressora_fiscal.h"
#include "pumps/automacao_bicos.h"
#include "pumps/emissao_automatica_bicos.h"
#include "pumps/encerrantes_reducao_z.h"
#include "registry/nozzles/encerrantes_z.h"
#include "sales/tela_vendas.h"

#include <QFile>

#include <algorithm>

namespace {

bool existeNosDados(const QString& nome) { return QFile::exists(encontreArquivo(frmMain().PastaDados, nome)); }

// The greatest movement day among the last fiscal coupons of this terminal (from the 100th
// record before the end of CUPOM.DAT).
int32_t ultimoDiaDeVendas() {
    auto f = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!f) return 0;
    const int64_t n = f->quantidade();
    int32_t dia = 0;
    for (int64_t i = n > 100 ? n - 100 : 0; i < n; ++i) {
        RegCupom c;
        if (!f->posicione(i) || !f->leia(c.dados())) break;
        if (c.leia<"IDCOPIA">() != frmMain().NumeroPDV || !Cupom_IsCupomFiscal(c)) continue;
        dia = std::max(dia, TextoToInteiro(c.leia<"DATA_MOVIMENTO">()));
    }
    return dia;
}

}  // namespace

ServicosReducaoZAutomatica ServicosReducaoZAutomaticaDaEstacao() {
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
        ExibaLeitura(tela ? tela->turno().Chave : 0, FontesEncerrantesZDaEstacao());
    };
    z.graveEncerrantes = [](int32_t dia, int32_t reducao) {
        GraveHistoricoEncerrantesReducaoZ(dia, reducao, FontesEncerrantesZDaEstacao());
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
    return z;
}

bool ProcesseReducaoZAutomatica(const ServicosReducaoZAutomatica& s) {
    EstadoMain& m = frmMain();
    const bool posto = existeNosDados(QStringLiteral("BICOS.DAT")) || existeNosDados(QStringLiteral("BICOS.IDX"));
    if (!s.automacaoAtiva || !s.automacaoAtiva() || !posto) return false;
    const int32_t diaVendas = ultimoDiaDeVendas();
    if (diaVendas <= 0 || diaVendas != estadoImpressoraFiscal().DataMovimentoECF - 1) return false;
    int32_t diaReducao = 0;
    if (!s.ultimaReducaoZ || !s.ultimaReducaoZ(diaReducao) || diaReducao >= diaVendas) return false;

    const QString data = DiaSerialToData(diaVendas);
    TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rA redução Z do dia ") + data +
                                        QStringLiteral(" foi emitida automaticamente pelo ECF sem a intervenção do "
                                                       "PAF-ECF.") +
                                        QStringLiteral("\r") +
                                        QStringLiteral("O sistema fará a análise das vendas e a venda automática dos "
                                                       "abastecimentos pendentes."));
    if ((m.RelatoriosGerenciaisNomeados || !existeNosDados(QStringLiteral("W6169RZAP.SET"))) &&
        s.abastecimentosPendentes && s.abastecimentosPendentes() > 0) {
        if (s.apagueCaixaEmFechamento) s.apagueCaixaEmFechamento();
        if (!s.emitaCuponsPendentes || !s.emitaCuponsPendentes()) {
            TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                             QStringLiteral("NÃO foi possível realizar a venda dos abastecimentos "
                                                            "pendentes antes da REDUÇÃO Z automática!"),
                                             bdOk, mrOk, 0, 0, mrOk);
            return false;
        }
    }
    AguardeMilissegundos(500);
    if (m.RelatoriosGerenciaisNomeados &&
        !existeNosDados(QStringLiteral("WS61699_") + ReturnSoDigitos(m.CNPJ) + QStringLiteral(".DAT"))) {
        m.ProcessandoFechar();
        if (s.leituraEncerrantes) s.leituraEncerrantes();
    }
    if (s.graveEncerrantes) s.graveEncerrantes(diaVendas, estadoCupom().NumeroReducaoECF - 1);
    if (s.graveEstoqueFinal) s.graveEstoqueFinal(diaVendas);
    if (s.registreReducaoZ) s.registreReducaoZ(diaVendas, 30);
    int32_t registrado = 0;
    if (s.gereArquivoMovimento && s.ultimaReducaoZ(registrado) && registrado == diaVendas)
        s.gereArquivoMovimento(diaVendas);
    return true;
}
