// The screen saver's scenes and the ways out of it.
#include "pumps/protecao_tela.h"

#include "common/calendario.h"
#include "common/texto.h"

namespace {

const QString CenaConsumo = QStringLiteral("Controle o\rconsumo de\rcombustível\rdo seu veículo.\r\rINFORME-SE AQUI!");
constexpr int FasesPorCena = 15;  // ticks of 2 s after the first: 32 seconds

}  // namespace

QString ProtecaoTela::HoraAjustada(const QTime& agora, int tipoAjuste, int minutos) {
    const QString hora = agora.toString(QStringLiteral("HH:mm"));
    if (tipoAjuste == 1) return SomeMinutosHora(hora, -minutos);
    if (tipoAjuste == 2) return SomeMinutosHora(hora, minutos);
    return hora;
}

void ProtecaoTela::FormCreate() {
    ContadorFase = 0;
    ativado_ = false;
    fechar_ = false;
    comprador = NomePosto;
    compradorTopo = alturaTela + 10;
    consumo = CenaConsumo;
    cena = Cena::Comprador;
    intervalo_ = 50;
}

void ProtecaoTela::FormShow() {
    // An order pad advertises nothing.
    if (ModoComanda) {
        PropagandaConsumo = false;
        linhaProdutoVisivel = false;
    }
    teclaProtecaoTela_ = false;
    timerAtivacao_ = true;
}

void ProtecaoTela::volteAoComprador() {
    cena = Cena::Comprador;
    comprador = NomePosto;
    compradorFonte = 24;
    compradorTopo = alturaTela + 10;
    intervalo_ = 50;
    rodapeVisivel = nomePostoVisivel = diaSemanaVisivel = false;
}

void ProtecaoTela::TimerCompradorTimer(const QDateTime& agora) {
    switch (cena) {
    case Cena::Comprador:
        --compradorTopo;
        if (compradorTopo + alturaComprador < 0) {
            compradorTopo = alturaTela + 10;
            cena = Cena::Hora;
            ContadorFase = 0;
            intervalo_ = 2000;
        }
        return;
    case Cena::Hora:
        ++ContadorFase;
        comprador = HoraAjustada(agora.time(), AjusteHorarioTipo, AjusteHorarioMinutos);
        if (ContadorFase == 1) {
            rodapeVisivel = nomePostoVisivel = diaSemanaVisivel = true;
            compradorFonte = 200;
            diaSemana = UpperCaseAcentuado(ReturnDiaSemana(agora.date().toString(QStringLiteral("dd/MM/yyyy"))));
        }
        if (ContadorFase > FasesPorCena) {
            volteAoComprador();
            if (PropagandaConsumo) {
                cena = Cena::Propaganda;
                ContadorFase = 0;
                intervalo_ = 2000;
                TimerCompradorTimer(agora);
            }
        }
        return;
    case Cena::Propaganda:
        ++ContadorFase;
        comprador.clear();
        if (ContadorFase == 1) {
            nomePostoVisivel = true;
            consumoVisivel = true;
        }
        if (ContadorFase > FasesPorCena) {
            volteAoComprador();
            consumoVisivel = false;
        }
        return;
    }
}

void ProtecaoTela::FormKeyDown(bool modificadores) {
    if (modificadores) return;
    if (!ativado_) fechar_ = true;
    else teclaProtecaoTela_ = true;
}

void ProtecaoTela::TimerAtivacaoProcesso() {
    timerAtivacao_ = false;
    ativado_ = true;
    if (teclaProtecaoTela_) fechar_ = true;
}

bool ProtecaoTela::FormClose(const std::function<bool()>& senhaProtecao) {
    if (!ComSenha || (senhaProtecao && senhaProtecao())) return true;
    fechar_ = false;
    teclaProtecaoTela_ = false;
    timerAtivacao_ = true;
    return false;
}
