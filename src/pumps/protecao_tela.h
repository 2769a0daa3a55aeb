#pragma once
// The till's own screen saver without a screen: a black panel that cycles through the station's
// name scrolling up, a large clock with the weekday for 32 seconds and, when asked, an advert on
// fuel consumption, until a key or a click (behind the screen-lock password when the station
// wants it). TfrmQEVO_AcertoAutomaticoEncerrante draws it.
#include <QDateTime>
#include <QString>

#include <functional>

class ProtecaoTela {
public:
    enum class Cena { Comprador, Hora, Propaganda };

    // Nothing while a sale is under way or the fuel price change is open.
    static bool PodeExibir(bool vendaEmAndamento, bool alteracaoPrecoAberta) {
        return !vendaEmAndamento && !alteracaoPrecoAberta;
    }
    // The time shown: "HH:MM" moved back (type 1) or forward (type 2) by the minutes.
    static QString HoraAjustada(const QTime& agora, int tipoAjuste, int minutos);

    // Settings.
    QString NomePosto;
    int AjusteHorarioTipo = 0, AjusteHorarioMinutos = 0;
    bool PropagandaConsumo = false;
    bool ComSenha = false;
    bool ModoComanda = false;
    int alturaTela = 768;
    int alturaComprador = 40;  // the moving label's height at the scrolling size

    // Creation and showing.
    void FormCreate();
    void FormShow();
    // One tick of the scene timer; the interval of the next one.
    void TimerCompradorTimer(const QDateTime& agora);
    int intervalo() const { return intervalo_; }

    // Leaving: a click or a character key; a key without modifiers; the activation timer once,
    // 500 ms after showing.
    void FormClick() { fechar_ = true; }
    void FormKeyPress() { fechar_ = true; }
    void FormKeyDown(bool modificadores);
    void TimerAtivacaoProcesso();
    // The close asked: false keeps the panel (the password refused), which then waits again.
    bool FormClose(const std::function<bool()>& senhaProtecao);

    bool fechar() const { return fechar_; }
    bool ativado() const { return ativado_; }
    bool timerAtivacaoAtivo() const { return timerAtivacao_; }
    bool teclaProtecaoTela() const { return teclaProtecaoTela_; }

    // What the panel shows.
    Cena cena = Cena::Comprador;
    int ContadorFase = 0;
    QString comprador;           // the moving label's text
    int compradorTopo = 0;
    int compradorFonte = 24;
    bool nomePostoVisivel = false, diaSemanaVisivel = false, rodapeVisivel = false, consumoVisivel = false;
    bool linhaProdutoVisivel = true;
    QString diaSemana;
    QString consumo;

private:
    void volteAoComprador();
    int intervalo_ = 50;
    bool ativado_ = false;
    bool timerAtivacao_ = false;
    bool teclaProtecaoTela_ = false;
    bool fechar_ = false;
};
