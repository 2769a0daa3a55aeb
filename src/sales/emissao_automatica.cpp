// The automatic emission's options and the sales screen's idle count that starts it.
#include "sales/emissao_automatica.h"

#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

namespace {

const QString TravaEmissaoAutomatica = QStringLiteral("EMAUT");

}  // namespace

int OpcoesEmissaoAutomatica::limiteBico(int bico) const {
    const qsizetype i = BicosEmissao.indexOf(QString::number(bico));
    return i < 0 ? -1 : BicosEmissaoMinimo.value(i).toInt();
}

OpcoesEmissaoAutomatica& opcoesEmissaoAutomatica() {
    static OpcoesEmissaoAutomatica o;
    return o;
}

bool CarregueOpcoesEmissaoAutomatica() {
    OpcoesEmissaoAutomatica& o = opcoesEmissaoAutomatica();
    const OpcoesEmissaoAutomatica antes = o;
    o = OpcoesEmissaoAutomatica();
    // The NFC-e items keep their value when the file does not name them.
    o.NFCeSuprimirDANFE = antes.NFCeSuprimirDANFE;
    const EstadoMain& e = frmMain();
    if (!e.Config.LeituraBombasAtiva) return false;
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC616926.PEMU"));
    if (!leitura.lido()) return false;
    const QStringList& linhas = leitura.linhas;
    for (const QString& linha : linhas) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 3);
        const QString item = c[0];
        if (item == QLatin1String("HABILITADA")) {
            o.Habilitada = c[1].startsWith('S');
        } else if (item == QLatin1String("ABASTECIMENTOS POR CUPOM")) {
            if (const int n = TextoToInteiro(c[1]); n > 0) o.AbastecimentosPorCupom = n;
        } else if (item == QLatin1String("INTERVALO ENTRE EMISSOES")) {
            if (const int n = TextoToInteiro(c[1]); n > 0) o.IntervaloEmissoes = n;
        } else if (item == QLatin1String("NOME MAQUINA RESPONSAVEL")) {
            if (const QString nome = c[1].trimmed(); !nome.isEmpty()) o.MaquinaResponsavel = nome;
        } else if (item == QLatin1String("BICO")) {
            const int bico = TextoToInteiro(c[1]);
            if (bico <= 0) continue;
            o.BicosEmissao << QString::number(bico);
            o.BicosEmissaoMinimo << QString::number(TextoToInteiro(c[2]));
        } else if (item == QLatin1String("NFCE SUPRIMIR IMPRESSAO DANFE")) {
            o.NFCeSuprimirDANFE = c[1].trimmed() == QLatin1String("T");
        } else if (item == QLatin1String("IMPRESSAO AUTOMATICA SOMENTE ABASTECIMENTOS PAGOS POS")) {
            o.SomentePagosPOS = c[1].trimmed() == QLatin1String("T");
        } else if (item == QLatin1String("IMPRESSAO AUTOMATICA SOMENTE ABASTECIMENTOS MARCADOS RECEBIDOS")) {
            o.SomenteRecebidos = c[1].trimmed() == QLatin1String("T");
        }
    }
    return true;
}

QString TextoContagemEmissaoAutomatica(int segundosRestantes) {
    return QStringLiteral("Verificação para emissão automática em ") + QString::number(segundosRestantes) +
           QStringLiteral(" s.");
}

// ------------------------------------------------------------------ the sales screen's count

void TelaVendas::LigueTimerEmissaoAutomatica(std::function<void()> emita) {
    emissaoAutomatica_ = std::move(emita);
    CarregueOpcoesEmissaoAutomatica();
    OpcoesEmissaoAutomatica& o = opcoesEmissaoAutomatica();
    // Only the responsible machine emits; the others leave it off until the options are read again.
    // A food till never emits the fuelings' coupons.
    if (frmMain().ModoFood || (!o.MaquinaResponsavel.isEmpty() &&
                               o.MaquinaResponsavel.compare(frmMain().NomeMaquina, Qt::CaseInsensitive) != 0))
        o.Habilitada = false;
    SegundosOciosos = 0;
    timerEmissaoAutomatica_ = o.Habilitada;
}

void TelaVendas::Timer_EmissaoAutomaticaTimer() {
    const OpcoesEmissaoAutomatica& o = opcoesEmissaoAutomatica();
    const ServicosVendas& sv = servicosVendas();
    const bool painel = sv.PainelEmissaoAutomatica && sv.PainelEmissaoAutomatica() >= 0;
    const auto mostre = [&] {
        const QString texto = painel && SegundosOciosos > 0
                                  ? TextoContagemEmissaoAutomatica(o.IntervaloEmissoes - SegundosOciosos)
                                  : QString();
        if (texto != pnEA_Timer_) {
            pnEA_Timer_ = texto;
            mudou();
        }
    };
    if (!o.Habilitada || !frmMain().Config.LeituraBombasAtiva || ModoSerieD || ModoNFe ||
        EmitindoCupomAutomaticamente_ReducaoZ) {
        SegundosOciosos = 0;
        timerEmissaoAutomatica_ = false;
        return mostre();
    }
    if (SubTotal().bruto() > 0 || PDV_CupomNumero() > 0 || CupomAbertoNaTela()) {
        SegundosOciosos = 0;
        return mostre();
    }
    if (foco_ != CampoVenda::Cod || !texto(CampoVenda::Cod).isEmpty()) {
        SegundosOciosos = 0;
        return mostre();
    }
    // The panel in its automatic-emission filter lists what the emission left to collect.
    if (painel && sv.PainelEmissaoAutomatica() == 1) {
        SegundosOciosos = 0;
        return mostre();
    }
    SegundosOciosos = SegundosOciosos >= 99999998 ? 0 : SegundosOciosos + 1;
    if (SegundosOciosos >= o.IntervaloEmissoes) {
        timerEmissaoAutomatica_ = false;
        SegundosOciosos = 0;
        // One station at a time; one that cannot take the lock skips its turn.
        EstadoMain& e = frmMain();
        if (e.TravarArquivoControle(TravaEmissaoAutomatica, OpcoesTravaRede{})) {
            if (painel && emissaoAutomatica_) {
                pnEA_Timer_.clear();
                mudou();
                emissaoAutomatica_();
            }
            e.LiberarArquivoControle(TravaEmissaoAutomatica);
        }
        SegundosOciosos = 0;
        timerEmissaoAutomatica_ = true;
    }
    mostre();
}
