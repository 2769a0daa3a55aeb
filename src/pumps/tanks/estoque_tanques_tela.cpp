#include "pumps/tanks/estoque_tanques_tela.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "server/links/medidor/protocolo_medidor.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"

#include <QTime>

#include <algorithm>

EstoqueTanquesTela::Fonte EstoqueTanquesTela::fonteConfigurada() {
    const ConfigMedidor& c = configMedidor();
    if (c.Ativa && c.ExibirEstoque) return Fonte::Medidor;
    if (c.ExibirEstoqueSemLeitura && !c.Ativa) return Fonte::Arquivo;
    return Fonte::Nenhuma;
}

EstoqueTanquesTela::EstoqueTanquesTela()
    : capacidade(&ReturnCapacidadeTanque_ByTanqueLMC), combustivel([](int32_t tanque) {
          RegCombustivel c;
          return ReturnCombustivel_ByTanqueLMC(tanque, c) ? c.leia<"Descricao">().trimmed() : QString();
      }) {}

PainelTanque EstoqueTanquesTela::MonteTanque(int32_t dia, int32_t minutos, Valor volume, int32_t tanque, bool medidor) const {
    PainelTanque p;
    p.tanque = tanque;
    p.dia = dia;
    p.minutos = minutos;
    p.volume = volume;
    p.medidor = medidor;
    const Valor complemento = capacidade(tanque) - volume;
    p.complemento = complemento > Valor() ? complemento : Valor();
    p.posicao = volume.parteInteira();
    p.maximo = p.complemento.parteInteira() + p.posicao;
    const int64_t pct = p.maximo > 0 ? p.posicao * 100 / p.maximo : 0;
    p.cor = pct < 21 ? PainelTanque::Cor::Vermelho : pct <= 40 ? PainelTanque::Cor::Amarelo : PainelTanque::Cor::Verde;
    return p;
}

void EstoqueTanquesTela::RecebaUltimaMedicao(bool conectou, int resultado, const QStringList& linhas) {
    SemConexao = !conectou;
    if (SemConexao) {
        MensagemSemConexao = (QString::fromUtf8("Verifique as conexões de rede e se o módulo PEMU Medição está ativo em ") +
                              configMedidor().Endereco)
                                 .left(100);
        return;
    }
    if (resultado != ResultadoMedidor::Ok) {
        Intervalo = 60000;
        return;
    }
    Intervalo = linhas.isEmpty() ? 60000 : 300000;
    QList<medidor::LeituraTanque> leituras;
    for (const QString& l : linhas) {
        medidor::LeituraTanque t;
        if (medidor::LeiaRegistro(l, t)) leituras << t;
    }
    std::stable_sort(leituras.begin(), leituras.end(),
                     [](const medidor::LeituraTanque& a, const medidor::LeituraTanque& b) { return a.tanque < b.tanque; });
    Paineis.clear();
    for (const medidor::LeituraTanque& t : std::as_const(leituras)) {
        if (Paineis.size() == MaximoPaineis) break;
        Paineis << MonteTanque(t.dia, t.minutos, t.volume, t.tanque, true);
    }
}

void EstoqueTanquesTela::CarregueEstoqueTanquesLMC() {
    Paineis.clear();
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoTanques)), RegTanque::Tamanho,
                                  ModoAbertura::Leitura);
    if (!a) return;
    const int32_t hoje = ReturnDiaSerialHoje();
    const QTime agora = QTime::currentTime();
    QList<RegTanque> tanques;
    RegTanque r;
    for (int64_t i = 0, n = a->quantidade(); i < n; ++i)
        if (a->posicione(i) && a->leia(r.dados()) && TanqueUtilizavel(r, hoje)) tanques << r;
    std::stable_sort(tanques.begin(), tanques.end(),
                     [](const RegTanque& x, const RegTanque& y) { return x.leia<"TanqueLMC">() < y.leia<"TanqueLMC">(); });
    for (const RegTanque& t : std::as_const(tanques)) {
        if (Paineis.size() == MaximoPaineis) break;
        const Valor estoque = t.leia<"Estoque">();
        Paineis << MonteTanque(hoje, agora.hour() * 60 + agora.minute(), estoque > Valor() ? estoque : Valor(),
                               t.leia<"TanqueLMC">(), false);
    }
}

QStringList EstoqueTanquesTela::LinhasEstoqueDisponivel() const {
    QStringList linhas{QString::fromUtf8("                 ESTOQUE DISPONÍVEL             "), QString(48, u' '),
                       QStringLiteral("TQ   COMBUSTIVEL    ESTOQUE ATUAL    COMPLEMENTO"), QString(48, u'-')};
    if (Paineis.isEmpty()) return {};
    for (const PainelTanque& p : Paineis) {
        // Each tank by its own number, whatever panel it stands on.
        linhas << AlinheTextoEsquerda(IntToStrZeros(2, p.tanque), 5) + AlinheTextoEsquerda(combustivel(p.tanque), 11) +
                      AlinheTextoDireita(ValorToTexto3Dec(p.volume), 17) + AlinheTextoDireita(ValorToTexto3Dec(p.complemento), 15);
    }
    return linhas;
}

int EstoqueTanquesTela::Elevacao(int largura, int visiveis) {
    int colunas = largura / 46;
    if (colunas <= 0) colunas = 5;
    const int k = visiveis + 1;
    const int linhas = (k + colunas - 1) / colunas;
    return linhas == 2 ? 130 : linhas == 3 ? 195 : 65;
}
