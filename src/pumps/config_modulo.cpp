#include "pumps/config_modulo.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "pumps/cache_bicos.h"
#include "pumps/comandos_automacao.h"
#include "registry/nozzles/bicos.h"

#include <QFile>

namespace {

QString par(const QString& chave, const QString& valor) {
    return DelimitadorCampos + chave + DelimitadorCampos + DelimitadorCampos + valor + DelimitadorCampos;
}

}  // namespace

QStringList ConfigModuloBombas::linhas() const {
    const auto n = [](int v) { return QString::number(v); };
    return {par(QStringLiteral("PORTACOM"), n(porta + 1)),
            par(QStringLiteral("TIPOPLACA"), n(tipoPlaca == 3 ? 9 : tipoPlaca + 1)),
            par(QStringLiteral("ABASTECIMENTOSBLOQUEIO"), QString::number(abastecimentosBloqueio.toInt())),
            par(QStringLiteral("MUDANCAPROGRAMADADEPRECOS"), n(mudancaProgramada)),
            par(QStringLiteral("BLOQUEIOPROGRAMADODEBICOS"), n(bloqueioProgramado)),
            par(QStringLiteral("DEBUG"), n(debug)),
            par(QStringLiteral("LOGA"), n(logAbastecimentos)),
            par(QStringLiteral("LOG"), n(logComandos)),
            par(QStringLiteral("CASASDECIMAISENCERRANTE"), n(casasDecimais)),
            par(QStringLiteral("VE_GAP"), n(gap)),
            par(QStringLiteral("VE_CDVE"), n(nivel)),
            par(QStringLiteral("LEITURARAPIDAENCERRANTE"), n(leituraRapida))};
}

void ConfigModuloBombas::leia(const QStringList& linhas) {
    for (QString l : linhas) {
        const QString chave = ExtraiaProximoCampo(DelimitadorCampos, l).trimmed().toUpper();
        const QString valor = ExtraiaProximoCampo(DelimitadorCampos, l).trimmed();
        const int v = valor.toInt();
        if (chave == QLatin1String("PORTACOM")) porta = v >= 1 && v <= 8 ? v - 1 : -1;
        else if (chave == QLatin1String("TIPOPLACA")) tipoPlaca = v >= 1 && v <= 3 ? v - 1 : v == 9 ? 3 : -1;
        else if (chave == QLatin1String("ABASTECIMENTOSBLOQUEIO")) abastecimentosBloqueio = valor;
        else if (chave == QLatin1String("MUDANCAPROGRAMADADEPRECOS")) mudancaProgramada = v;
        else if (chave == QLatin1String("BLOQUEIOPROGRAMADODEBICOS")) bloqueioProgramado = v;
        else if (chave == QLatin1String("DEBUG")) debug = v;
        else if (chave == QLatin1String("LOGA")) logAbastecimentos = v;
        else if (chave == QLatin1String("LOG")) logComandos = v;
        else if (chave == QLatin1String("CASASDECIMAISENCERRANTE")) casasDecimais = v;
        else if (chave == QLatin1String("VE_GAP")) gap = v;
        else if (chave == QLatin1String("VE_CDVE")) nivel = v;
        else if (chave == QLatin1String("LEITURARAPIDAENCERRANTE")) leituraRapida = v;
    }
}

bool ConfigModuloBombas::leituraRapidaVisivel(bool atual) const {
    if (tipoPlaca == 0) return false;
    if (tipoPlaca == 1 || tipoPlaca == 2) return true;
    return atual;
}

bool TelaConfigModulo::carregue() {
    EstadoMain& e = frmMain();
    config = ConfigModuloBombas();
    e.ProcessandoAbrirSemBarra(
        QStringLiteral("Lendo configuração atual do módulo de leitura das bombas, aguarde..."));
    QStringList linhas;
    lida = Qevo_GetConfig(linhas);
    e.ProcessandoFechar();
    if (lida) config.leia(linhas);
    return lida;
}

bool TelaConfigModulo::salve() {
    // Defaults the module never gave would replace its real settings.
    if (!lida) {
        MostreErro(QStringLiteral("As configurações atuais do módulo de leitura das bombas não foram lidas: elas não "
                                  "serão alteradas. Verifique se o módulo está on-line e abra esta tela novamente."));
        return false;
    }
    EmitaBipe();
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Setando nova configuração"),
                                         QStringLiteral("Deseja realmente salvar estas configurações?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return false;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(
        QStringLiteral("Enviando os parâmetros de configuração para o módulo de leitura das bombas, aguarde..."));
    const bool ok = Qevo_SetConfig(config.linhas());
    e.ProcessandoFechar();
    if (!ok) {
        MostreErro(QStringLiteral("Erro ao setar a configuração do módulo de leitura das bombas!\r* Certifique-se que o "
                                  "módulo de leitura das bombas está on-line!"));
        return false;
    }
    MostreInformacao(QStringLiteral("ATENÇÃO\r\rPara que as novas configurações tenham efeito é necessário reiniciar "
                                    "todos os dois sistemas (módulo Pista e Automação)."));
    Qevo_Shutdown();
    QFile::remove(caminho(e.PastaTemp, QStringLiteral("SYSTEM") + e.IdentificacaoPDV + QStringLiteral(".ON")));
    return true;
}

HorarioBloqueio HorarioBloqueio::deTexto(const QString& texto) {
    const QStringList partes = texto.split(QStringLiteral(" às "));
    if (partes.size() != 2 || !HoraValida(partes[0].trimmed()) || !HoraValida(partes[1].trimmed())) return {};
    return {partes[0].trimmed(), partes[1].trimmed()};
}

bool TelaBloqueioBicos::carregue() {
    bicos.clear();
    QList<RegBico> registros;
    ListeRegistrosBicos(registros);
    for (const RegBico& b : registros)
        if (!b.leia<"DELETED">() && b.leia<"CodProduto">() > 0) bicos.push_back({b.leia<"CodigoVenda">(), {}});
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral(
        "Lendo programação de horários para auto-bloqueio dos bicos do módulo de leitura das bombas, aguarde..."));
    QStringList linhas;
    const bool lida = Qevo_GetProgAutoBloqueioBicos(linhas);
    e.ProcessandoFechar();
    for (QString l : linhas) {
        const int32_t numero = cacheBicos().BICOS_ReturnBicoByHexa(ExtraiaProximoCampo(DelimitadorCampos, l).trimmed());
        for (BicoBloqueio& b : bicos) {
            if (b.codigoVenda != numero || numero <= 0) continue;
            for (HorarioBloqueio& d : b.dias) {
                const QString ini = ExtraiaProximoCampo(DelimitadorCampos, l);
                const QString fim = ExtraiaProximoCampo(DelimitadorCampos, l);
                d = HoraValida(ini) && HoraValida(fim) ? HorarioBloqueio{ini, fim} : HorarioBloqueio{};
            }
        }
    }
    return lida;
}

void TelaBloqueioBicos::defina(int linha, int dia, const QString& inicio, const QString& fim) {
    if (linha < 0 || linha >= int(bicos.size()) || dia < 0 || dia > 6) return;
    const QString i = HoraValida(inicio) ? inicio : QStringLiteral("00:00");
    const QString f = HoraValida(fim) ? fim : QStringLiteral("00:00");
    bicos[size_t(linha)].dias[size_t(dia)] = i == f ? HorarioBloqueio{} : HorarioBloqueio{i, f};
}

void TelaBloqueioBicos::copieParaTodosBicos(int linha, int dia) {
    if (linha < 0 || linha >= int(bicos.size()) || dia < 0 || dia > 6) return;
    const HorarioBloqueio h = bicos[size_t(linha)].dias[size_t(dia)];
    for (BicoBloqueio& b : bicos) b.dias[size_t(dia)] = h;
}

void TelaBloqueioBicos::copieParaTodosDias(int linha, int dia) {
    if (linha < 0 || linha >= int(bicos.size()) || dia < 0 || dia > 6) return;
    const HorarioBloqueio h = bicos[size_t(linha)].dias[size_t(dia)];
    bicos[size_t(linha)].dias.fill(h);
}

QStringList TelaBloqueioBicos::linhas() const {
    QStringList r;
    for (const BicoBloqueio& b : bicos) {
        QString l = DelimitadorCampos + cacheBicos().BICOS_ReturnHexa(b.codigoVenda) + DelimitadorCampos;
        for (const HorarioBloqueio& d : b.dias)
            l += DelimitadorCampos + d.inicio + DelimitadorCampos + DelimitadorCampos + d.fim + DelimitadorCampos;
        r << l;
    }
    return r;
}

bool TelaBloqueioBicos::salve() {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral(
        "Enviando programação de auto-bloqueio dos bicos para o módulo de leitura das bombas, aguarde..."));
    const bool ok = Qevo_SetProgAutoBloqueioBicos(linhas());
    e.ProcessandoFechar();
    if (ok) MostreInformacao(QStringLiteral("Programação registrada no módulo de leitura das bombas com sucesso!"));
    return ok;
}

QString AjusteMascaraCanais(int canais, const QString& mascara) {
    if (canais <= 0) canais = 48;
    QString m = mascara.left(canais);
    while (m.size() < canais) m += QLatin1Char('1');
    return m;
}

TelaCanaisExibir::TelaCanaisExibir(int canais, const QString& mascara) : mascara_(AjusteMascaraCanais(canais, mascara)) {}

int TelaCanaisExibir::canal(int linha, int coluna) const {
    const int n = linha * 2 + coluna + 1;
    return linha >= 0 && (coluna == 0 || coluna == 1) && n <= mascara_.size() ? n : 0;
}

bool TelaCanaisExibir::exibido(int canal) const {
    return canal >= 1 && canal <= mascara_.size() && mascara_[canal - 1] == QLatin1Char('1');
}

void TelaCanaisExibir::alterne(int canal) {
    if (canal < 1 || canal > mascara_.size()) return;
    mascara_[canal - 1] = exibido(canal) ? QLatin1Char('0') : QLatin1Char('1');
}

QString TelaCanaisExibir::legenda() const {
    return QString::number(mascara_.count(QLatin1Char('1'))) + QStringLiteral(" ponto(s) selecionado(s).");
}
